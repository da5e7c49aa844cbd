/*
 * Holds one table row for each display type of the section view and answers questions about a type
 * by searching it. A type with no row (6 among them) gets the velocity family, no overlay and a
 * null title. typeOf searches the table the other way, from family and overlay back to a type.
 * arrayName and barLabel depend only on the family.
 */
#include "sectiontypes.h"

#include <QCoreApplication>

namespace sectiontypes
{

namespace
{
using F = SectionFamily;
using O = SectionOverlay;
using T = SectionType;

// Row order matters to typeOf, which returns the first match. The three density rows share one
// title and are not pictured, so the off-screen pictures draw them as plain velocity.
const SectionTypeInfo table[] = {
    {T::VelocityContours, F::Velocity, O::Contours,
     QT_TRANSLATE_NOOP("vtkViewer", "Tomographic Profile - Velocity with Isolines"), true},
    {T::FilledContours, F::Velocity, O::Contours,
     QT_TRANSLATE_NOOP("vtkViewer", "Tomographic Profile - Velocity with Filled Isolines"), true},
    {T::VelocityRays, F::Velocity, O::Rays,
     QT_TRANSLATE_NOOP("vtkViewer", "Tomographic Profile - Velocity with Rays"), true},
    {T::Velocity, F::Velocity, O::None,
     QT_TRANSLATE_NOOP("vtkViewer", "Tomographic Profile - Velocity"), true},
    {T::Gradient, F::Gradient, O::None,
     QT_TRANSLATE_NOOP("vtkViewer", "Tomographic Profile - Vertical Gradient"), true},
    {T::GradientContours, F::Gradient, O::Contours,
     QT_TRANSLATE_NOOP("vtkViewer", "Tomographic Profile - Vertical Gradient with Isolines"), true},
    {T::GradientRays, F::Gradient, O::Rays,
     QT_TRANSLATE_NOOP("vtkViewer", "Tomographic Profile - Vertical Gradient with Rays"), true},
    {T::Laplacian, F::Laplacian, O::None,
     QT_TRANSLATE_NOOP("vtkViewer", "Tomographic Profile - Laplacian Gradient"), true},
    {T::LaplacianContours, F::Laplacian, O::Contours,
     QT_TRANSLATE_NOOP("vtkViewer", "Tomographic Profile - Laplacian Gradient with Isolines"),
     true},
    {T::LaplacianRays, F::Laplacian, O::Rays,
     QT_TRANSLATE_NOOP("vtkViewer", "Tomographic Profile - Laplacian Gradient with Rays"), true},
    {T::Density, F::Density, O::None, QT_TRANSLATE_NOOP("vtkViewer", "Ray density"), false},
    {T::DensityContours, F::Density, O::Contours, QT_TRANSLATE_NOOP("vtkViewer", "Ray density"),
     false},
    {T::DensityRays, F::Density, O::Rays, QT_TRANSLATE_NOOP("vtkViewer", "Ray density"), false},
};
} // namespace

// A linear search over the rows, comparing the int value of each row's type with t.
const SectionTypeInfo* info(int t)
{
    for (const SectionTypeInfo& row : table)
        if (value(row.type) == t)
            return &row;
    return nullptr;
}

SectionFamily familyOf(int t)
{
    const SectionTypeInfo* row = info(t);
    // A type with no row falls back to velocity, the same family rangeOfType and the pictures use
    // for it.
    return row ? row->family : F::Velocity;
}

SectionOverlay overlayOf(int t)
{
    const SectionTypeInfo* row = info(t);
    return row ? row->overlay : O::None;
}

const char* titleOf(int t)
{
    const SectionTypeInfo* row = info(t);
    return row ? row->title : nullptr;
}

// FilledContours is skipped, so Velocity with Contours gives VelocityContours, never
// FilledContours. Velocity with Rays gives VelocityRays. Velocity comes back only when no row
// matches.
SectionType typeOf(SectionFamily family, SectionOverlay overlay)
{
    for (const SectionTypeInfo& row : table)
        if (row.family == family && row.overlay == overlay && row.type != T::FilledContours)
            return row.type;
    return T::Velocity;
}

// Only a row with pictured set keeps its own family. For example, DensityRays (15) gives Velocity,
// while GradientRays (9) gives Gradient.
SectionFamily picturedFamily(int t)
{
    const SectionTypeInfo* row = info(t);
    return row && row->pictured ? row->family : F::Velocity;
}

SectionOverlay picturedOverlay(int t)
{
    const SectionTypeInfo* row = info(t);
    return row && row->pictured ? row->overlay : O::None;
}

// These names must stay equal to the names vtkViewer gives its point arrays, because arrays are
// selected by name.
const char* arrayName(SectionFamily family)
{
    switch (family) {
    case F::Gradient:
        return "VerticalGradientIsovalues";
    case F::Laplacian:
        return "LaplacianIsovalues";
    case F::Density:
        return "information_density";
    default:
        return "Isovalues";
    }
}

// Density is counted in rays per cell. Every other family, gradient and Laplacian included, gets
// the velocity unit.
const char* barLabel(SectionFamily family)
{
    return family == F::Density ? "ray/cell" : "(m/s)";
}

} // namespace sectiontypes
