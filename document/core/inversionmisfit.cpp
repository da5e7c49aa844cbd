/*
 * Turns the measured and computed travel times into summary error figures, ends an inversion run
 * by smoothing, retracing and measuring it, and formats those figures as report text.
 * finishInversion passes the freshly traced ttArray to inversionMisfit, and inversionReport prints
 * the result.
 */
#include "inversionmisfit.h"

#include "tomodocument.h"
#include "windowtexts.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

InversionMisfit inversionMisfit(const std::vector<TravelTime>& records)
{
    InversionMisfit out;
    double sumSquares = 0.0;
    double sumRelativeSquares = 0.0;
    double largestRelative = 0.0;
    for (const TravelTime& record : records) {
        // Only indices present in both vectors count; trailing entries of the longer one are
        // ignored.
        const size_t n = std::min(record.ttMisurati.size(), record.ttCalcolati.size());
        for (size_t j = 0; j < n; ++j) {
            const double m = record.ttMisurati[j];
            // Written as a negation so that NaN picks are skipped along with zero and negative
            // ones.
            if (!(m > 0.0))
                continue;
            const double c = record.ttCalcolati[j];
            // Example: m = 0.100 s, c = 0.110 s gives relative 0.1, later shown as 10 %.
            const double relative = std::fabs(c - m) / m;
            ++out.count;
            sumSquares += (m - c) * (m - c);
            sumRelativeSquares += relative * relative;
            largestRelative = std::max(largestRelative, relative);
            out.maxAbsolute = std::max(out.maxAbsolute, std::fabs(c - m));
        }
    }
    out.maxRelative = largestRelative * 100.0;
    if (out.count > 0) {
        out.rmse = std::sqrt(sumSquares / double(out.count));
        out.relativeRmse = std::sqrt(sumRelativeSquares / double(out.count)) * 100.0;
    }
    return out;
}

InversionMisfit finishInversion(TomoDocument& document, bool symmetric, int smoothingType,
                                int smoothing)
{
    // Smoothing must come first: the rays are then traced through the final model, so the misfit
    // matches it.
    document.applySmoothing(symmetric, smoothingType, smoothing);
    document.computeRayPaths();
    const InversionMisfit misfit = inversionMisfit(document.ttArray);
    document.RMSE_tomography = misfit.count > 0 ? misfit.relativeRmse : -1.0;
    return misfit;
}

namespace
{
} // namespace

QString inversionReport(long long elapsedSeconds, const InversionMisfit& misfit)
{
    auto number = [](double v) { return QString::number(v, 'g', 6); };
    return WindowTexts::tr("Elapsed time: [s] ") + QString::number(elapsedSeconds) + "\n" +
           WindowTexts::tr("RMSE: [ms] ") + number(misfit.rmse * 1000.0) +
           WindowTexts::tr("; [%] ") + number(misfit.relativeRmse) + "\n" +
           WindowTexts::tr("MaxError: [ms] ") + number(misfit.maxAbsolute * 1000.0) +
           WindowTexts::tr("; [%] ") + number(misfit.maxRelative) + "\n";
}
