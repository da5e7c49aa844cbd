/*
 * Builds the contour filter the velocity section draws and reads and writes the isovalue files
 * behind the custom values. makeContourFilter scans the scalar array once for its range, merges
 * the equally spaced and custom levels in a std::set, and loads them into the filter in ascending
 * order. writeIsovalues and readIsovalues go through the shared file helpers: writeWholeFile for
 * the output, and readFields, which hands each split line to a callback that can reject it.
 */
#include "contourlevels.h"

#include "geometryfiles.h"
#include "splitstring.h"
#include "targetfile.h"

#include <vtkPointData.h>

#include <cfloat>
#include <fstream>
#include <iostream>

vtkSmartPointer<vtkContourFilter> makeContourFilter(vtkSmartPointer<vtkStructuredGrid> grid,
                                                    vtkSmartPointer<vtkDoubleArray> scalars,
                                                    std::set<double> customValues, int count)
{
    grid->GetPointData()->SetScalars(scalars);
    auto filter = vtkSmartPointer<vtkContourFilter>::New();
    filter->SetInputData(grid);
    filter->SetInputArrayToProcess(0, 0, 0, vtkDataObject::FIELD_ASSOCIATION_POINTS,
                                   scalars->GetName());

    const vtkIdType n = scalars->GetNumberOfTuples();
    double lower = DBL_MAX;
    double upper = -DBL_MAX;
    // lower is taken over every point, but upper only over points the grid shows. A hidden point
    // can lower the bottom of the range but never raise the top.
    for (vtkIdType i = 0; i < n; ++i) {
        const double v = scalars->GetValue(i);
        if (v < lower)
            lower = v;
        if (grid->IsPointVisible(i) && v > upper)
            upper = v;
    }

    std::set<double> levels;
    if (count >= 2 && customValues.empty()) {
        // The last level takes upper itself rather than a computed value, so the top level is the
        // maximum exactly. For example, lower 1000, upper 3000 and count 4 give 1000, 1500, 2000,
        // 2500 and 3000.
        for (int k = 0; k <= count; ++k)
            levels.insert(k == count ? upper : lower + k * (upper - lower) / count);
    } else {
        // The custom values come first, and the set drops any computed level equal to one of them.
        // For example, custom {1800}, count 3 and range 1000..3000 give 1000, 1800, 2000 and 3000.
        levels = std::move(customValues);
        if (count == 1) {
            levels.insert((lower + upper) / 2.0);
        } else if (count >= 2) {
            levels.insert(lower);
            levels.insert(upper);
            for (int k = 1; k <= count - 2; ++k)
                levels.insert(lower + k * (upper - lower) / (count - 1));
        }
    }
    // A new filter holds one value (0); no levels must draw nothing.
    filter->SetNumberOfContours(static_cast<int>(levels.size()));
    int index = 0;
    // A std::set iterates in ascending order, so the filter's values are indexed from the lowest
    // level to the highest.
    for (double level : levels)
        filter->SetValue(index++, level);
    return filter;
}

bool writeIsovalues(const std::string& path, const std::string& delimiter,
                    const std::set<double>& values, std::string* reason)
{
    const std::string separator = mapDelimiter(delimiter);
    std::string text;
    for (double v : values)
        text += formatNumber(v) + separator + "true\n";
    return writeWholeFile(path, text, reason);
}

bool readIsovalues(const std::string& path, const std::string& delimiter,
                   std::vector<double>& values, std::string* reason)
{
    std::string why;
    const ReadResult result =
        readFields(path, delimiter, [&](const std::vector<std::string>& fields, int line) {
            double value = 0.0;
            // fields is taken as non-empty here, because readFields skips lines that have no
            // field.
            if (!parseLeadingAtof(fields.front(), value)) {
                why = lineReason(path, line, "not a number: " + fields.front());
                // Returning false rejects the line, and readFields then reports
                // ReadResult::Rejected.
                return false;
            }
            std::cout << "Value : " << value;
            values.push_back(value);
            return true;
        });
    // *reason is filled here only for a rejected line. Other failures leave it as the caller
    // passed it.
    if (result == ReadResult::Rejected && reason)
        *reason = why;
    return result == ReadResult::Complete;
}
