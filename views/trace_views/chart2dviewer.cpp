/*
 * Embeds a VTK line chart in a Qt widget. Lines are kept in the lines map, keyed by name. Each
 * renderLines call builds a fresh chart from the named lines, puts it in place of whatever the
 * renderer held and records those names in shownLines. removeLine relies on that record to redraw
 * without the removed line.
 */
#include "chart2dviewer.h"

#include <vtkAxis.h>
#include <vtkCamera.h>
#include <vtkChartXY.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkFloatArray.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkPlot.h>
#include <vtkRenderer.h>
#include <vtkTable.h>

#include <algorithm>
#include <iostream>

Chart2DViewer::Chart2DViewer(QWidget* parent) : QVTKOpenGLNativeWidget(parent)
{
    // The format is set before any render window is attached to the widget.
    setFormat(QVTKOpenGLNativeWidget::defaultFormat());
    setEnableHiDPI(true);
    renderer = vtkSmartPointer<vtkRenderer>::New();
    renderer->ResetCamera();
    vtkNew<vtkGenericOpenGLRenderWindow> window;
    setRenderWindow(window);
    renderer->SetBackground(0.9, 0.9, 0.9);
    // This renderer is the only one the window gets; renderLines later swaps its props but keeps
    // the renderer itself.
    renderWindow()->AddRenderer(renderer);
}

Chart2DViewer::~Chart2DViewer() = default;

void Chart2DViewer::resizeEvent(QResizeEvent* event)
{
    QVTKOpenGLNativeWidget::resizeEvent(event);
}

int Chart2DViewer::addLine(std::string name, const std::vector<double>& x,
                           const std::vector<double>& y, const QColor& colour)
{
    // The check comes before the name is moved from, so a rejected call leaves the stored line
    // untouched.
    if (lines.count(name)) {
        std::cerr << "Line " << name << " already exists " << std::endl;
        return 0;
    }
    if (x.size() != y.size()) {
        std::cerr << "Cannot create line " << name
                  << " because x and y vectors have different size. " << std::endl;
        return 2;
    }
    ChartLine line;
    // The multimap sorts points by x, so a line is drawn left to right whatever the order of the
    // input. Points with equal x all stay.
    for (size_t i = 0; i < x.size(); ++i)
        line.points.emplace(x[i], y[i]);
    line.colour = colour;
    line.width = 1.0;
    lines.emplace(std::move(name), std::move(line));
    return 3;
}

int Chart2DViewer::removeLine(const std::string& name)
{
    if (!lines.count(name)) {
        std::cerr << "Line " << name << " does not exist " << std::endl;
        return 1;
    }
    // Only the shown list changes here. Redrawing from a copy of what remains drops the line from
    // the chart.
    const auto shown = std::find(shownLines.begin(), shownLines.end(), name);
    if (shown != shownLines.end()) {
        shownLines.erase(shown);
        renderLines(std::vector<std::string>(shownLines));
    }
    return 3;
}

void Chart2DViewer::renderAll()
{
    std::vector<std::string> names;
    for (const auto& entry : lines)
        names.push_back(entry.first);
    renderLines(names);
}

void Chart2DViewer::renderLines(const std::vector<std::string>& names)
{
    // Unknown names are filtered out first, so shownLines ends up holding only names that exist in
    // lines.
    std::vector<std::string> drawn;
    for (const std::string& name : names) {
        if (!lines.count(name)) {
            std::cerr << "[WARNING] Line " << name << " cannot be shown (it does not exist)."
                      << std::endl;
            continue;
        }
        drawn.push_back(name);
    }

    // A new actor and chart are made on each call, so nothing from the previous drawing carries
    // over.
    vtkNew<vtkContextActor> actor;
    vtkNew<vtkChartXY> chart;
    actor->GetScene()->AddItem(chart);
    for (const std::string& name : drawn) {
        std::cout << "Showing line " << name << std::endl;
        const ChartLine& line = lines.at(name);
        vtkNew<vtkTable> table;
        vtkNew<vtkFloatArray> xColumn;
        xColumn->SetName(xAxisTitle.c_str());
        vtkNew<vtkFloatArray> yColumn;
        // The y column carries the line's name, which makes the line identifiable in the chart's
        // legend.
        yColumn->SetName(name.c_str());
        table->AddColumn(xColumn);
        table->AddColumn(yColumn);
        table->SetNumberOfRows(vtkIdType(line.points.size()));
        vtkIdType row = 0;
        for (const auto& point : line.points) {
            // The float arrays narrow the double coordinates to single precision.
            table->SetValue(row, 0, point.first);
            table->SetValue(row, 1, point.second);
            ++row;
        }
        vtkPlot* plot = chart->AddPlot(vtkChart::LINE);
        plot->SetInputData(table, 0, 1);
        // QColor gives components from 0 to 255, and VTK takes them from 0 to 1.
        plot->SetColor(line.colour.red() / 255.0, line.colour.green() / 255.0,
                       line.colour.blue() / 255.0);
        plot->SetWidth(float(line.width));
    }
    chart->GetAxis(vtkAxis::BOTTOM)->SetTitle(xAxisTitle);
    chart->GetAxis(vtkAxis::LEFT)->SetTitle(yAxisTitle);
    chart->SetShowLegend(showLegend);

    // Removing every prop drops the previous chart, so only the lines named in this call stay
    // visible.
    renderer->RemoveAllViewProps();
    renderer->AddActor(actor);
    renderWindow()->Render();
    shownLines = drawn;
}
