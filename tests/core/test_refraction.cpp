/*
 * Tests how refractionDataStructure builds its per-side station lists (phantoms) and per-record
 * layer tables from a TomoDocument. They also cover layer ranges validated against those tables, a
 * reset that keeps results only while they still fit the document, and a full profile build
 * through RefractionAnalysis. Several tests load layered models from model files with
 * refractionmodels::read and load.
 */
#include "refractionanalysis.h"
#include "refractiondatastructure.h"
#include "refractionmodels.h"
#include "refractionutils.h"
#include "tomodocument.h"

#include <gtest/gtest.h>

namespace
{

// Splits the phantom's station positions into x and z lists, so they can be compared with a whole
// expected vector at once.
std::vector<double> xs(const refractionDataStructure::phantom& p)
{
    std::vector<double> result;
    for (const Point2D& s : p.pos)
        result.push_back(s.x);
    return result;
}

std::vector<double> zs(const refractionDataStructure::phantom& p)
{
    std::vector<double> result;
    for (const Point2D& s : p.pos)
        result.push_back(s.z);
    return result;
}

// All-zero times mean no picks. An index past the phantoms is expected to throw std::out_of_range
// rather than read out of bounds.
TEST(RefractionUtils, ShotHasPicks)
{
    refractionDataStructure refraction;
    refraction.phnt_A.resize(2);
    refraction.phnt_A[0].time = {0.0, 0.0};
    refraction.phnt_A[1].time = {-99.9, 1.2};
    // A default-constructed structure already holds two empty result slots.
    EXPECT_EQ(refraction.refractData.cData.size(), 2u);

    EXPECT_FALSE(refractionUtils::shotHasPicks(&refraction, 0));
    EXPECT_TRUE(refractionUtils::shotHasPicks(&refraction, 1));
    EXPECT_THROW(refractionUtils::shotHasPicks(&refraction, 2), std::out_of_range);
}

// Stations are the union of receiver x positions over all spreads, sorted ascending. A repeated x
// keeps the elevation it had in the first spread, and x values are compared exactly, so
// 10.000000001 becomes a fifth station.
TEST(RefractionData, StationsAreTheDistinctReceiversOfAllSpreads)
{
    TomoDocument doc;
    // The second spread overlaps the first: 5 and 10 keep the first
    // spread's elevation; 10.000000001 is a station of its own.
    doc.goephonesStringSet = {
        {{0, 100}, {5, 101}, {10, 102}}, {{5, 200}, {10, 201}, {15, 202}}, {{10.000000001, 300}}};
    TravelTime a, b, unpicked;
    a.indexStesa = 0;
    a.ttMisurati = {0.01, 0.02, 0.03};
    b.indexStesa = 1;
    b.ttMisurati = {0.03, 0.02, 0.01};
    unpicked.indexStesa = 2;
    doc.ttArray = {a, b, unpicked};

    refractionDataStructure r(&doc);
    r.refractData.v1 = 750.0;
    // ttLayer is pre-sized to 7 to show that initialisation replaces the list (3 entries, one per
    // record) rather than appending.
    r.ttLayer.resize(7);
    r.initFromDocument();

    // Every station starts at -99.9 on both sides, including stations that the record's own spread
    // lacks.
    for (const auto* side : {&r.phnt_A, &r.phnt_R}) {
        ASSERT_EQ(side->size(), 2u);
        for (const auto& p : *side) {
            EXPECT_EQ(xs(p), (std::vector<double>{0, 5, 10, 10.000000001, 15}));
            EXPECT_EQ(zs(p), (std::vector<double>{100, 101, 102, 300, 202}));
            EXPECT_EQ(p.time, std::vector<double>(5, -99.9));
            EXPECT_EQ(p.a, 0.0);
            EXPECT_EQ(p.TAB, 0.0);
        }
    }
    ASSERT_EQ(r.ttLayer.size(), 3u);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(r.ttLayer[i].shotID, i);
        // The layer and shift lists have one entry per receiver of the record's spread, here 3.
        EXPECT_EQ(r.ttLayer[i].layer, std::vector<int32_t>(3, 0));
        EXPECT_EQ(r.ttLayer[i].trasla, std::vector<double>(3, 0.0));
        EXPECT_TRUE(r.ttLayer[i].enabled);
    }
    // A record without picks: empty lists and shot 0.
    EXPECT_EQ(r.ttLayer[2].shotID, 0u);
    EXPECT_TRUE(r.ttLayer[2].layer.empty());
    // The last build's results are not touched.
    EXPECT_EQ(r.refractData.v1, 750.0);
}

// With an empty document, initialisation still yields two phantoms on side A, but they hold no
// stations and there are no layer entries.
TEST(RefractionData, FreshStateHasTwoEmptyResultsAndNoVelocity)
{
    TomoDocument doc;
    refractionDataStructure r(&doc);
    EXPECT_EQ(r.document, &doc);
    EXPECT_EQ(r.refractData.cData.size(), 2u);
    EXPECT_EQ(r.refractData.v1, 0.0);
    r.initFromDocument();
    EXPECT_EQ(r.phnt_A.size(), 2u);
    EXPECT_TRUE(r.phnt_A[0].pos.empty());
    EXPECT_TRUE(r.ttLayer.empty());
}

} // namespace

// isLayerRangeValid takes the low index, high index, layer and shot. The row 7-3 shows that a
// range may be given high end first. A shot with no times refuses every range.
TEST(RefractionData, LayerRangesKeepTheOrderAwayFromTheShot)
{
    TomoDocument doc;
    refractionDataStructure r(&doc);
    refractionmodels::Model m = refractionmodels::read("model_b.txt");
    // A split-spread shot: 2 near the line ends, 1 around the shot.
    refractionmodels::Shot centre = m.shots[0];
    // Shot 2 has 24 receivers, layer 2 everywhere except layer 1 at indices 7 to 16. So 12-16 may
    // be layer 1, while a range at 11 may not be layer 3.
    centre.x = 57.5;
    centre.layers.assign(24, 2);
    for (size_t j = 7; j <= 16; ++j)
        centre.layers[j] = 1;
    m.shots.push_back(centre);
    m.shots.push_back({20.0, {}, {}}); // a record without times
    refractionmodels::load(m, doc, r);

    struct Case {
        uint32_t shot, lo, hi, layer;
        bool allowed;
    } cases[] = {
        {0, 3, 6, 2, true},    {0, 7, 3, 2, true},   {0, 9, 12, 2, false},  {0, 0, 2, 3, false},
        {0, 20, 23, 1, false}, {0, 5, 5, 0, true},   {1, 17, 20, 2, true},  {1, 14, 18, 1, false},
        {1, 0, 3, 2, false},   {2, 12, 16, 1, true}, {2, 11, 11, 3, false}, {3, 0, 0, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.isLayerRangeValid(c.lo, c.hi, c.layer, c.shot), c.allowed)
            << "shot " << c.shot << " range " << c.lo << "-" << c.hi << " layer " << c.layer;
}

// fitsDocument compares the result sizes with the document's current station count.
TEST(RefractionData, ResetDropsOnlyResultsThatNoLongerFit)
{
    TomoDocument doc;
    doc.goephonesStringSet = {{{0, 100}, {5, 100}, {10, 100}, {15, 100}}};
    TravelTime tt;
    tt.ttMisurati = {0.01, 0.02, 0.03, 0.04};
    doc.ttArray = {tt};
    refractionDataStructure r(&doc);
    r.initFromDocument();
    r.refractData.v1 = 500;
    r.refractData.v2.assign(4, 2000);
    r.refractData.cData[0].z.assign(4, 10);
    r.refractData.cData[0].tVs.assign(9, std::vector<double>(4, 0.02));
    ASSERT_TRUE(fitsDocument(r, doc));

    // Receivers moved, still four stations: the results stay.
    doc.goephonesStringSet[0][3].x = 16;
    // Moving a receiver keeps the count at four, so the reset leaves the results in place.
    r.resetFromDocument();
    EXPECT_TRUE(fitsDocument(r, doc));
    EXPECT_EQ(r.refractData.cData[0].z.size(), 4u);

    // A fifth receiver: the results go, v1 stays.
    doc.goephonesStringSet[0].push_back({20, 100});
    doc.ttArray[0].ttMisurati.push_back(0.05);
    EXPECT_FALSE(fitsDocument(r, doc));
    // After a size change, the reset empties z, tVs and v2 but keeps both result slots and the
    // velocity v1.
    r.resetFromDocument();
    EXPECT_TRUE(fitsDocument(r, doc));
    EXPECT_TRUE(r.refractData.cData[0].z.empty());
    EXPECT_TRUE(r.refractData.cData[0].tVs.empty());
    EXPECT_TRUE(r.refractData.v2.empty());
    EXPECT_EQ(r.refractData.cData.size(), 2u);
    EXPECT_EQ(r.refractData.v1, 500);
}

// model_a's first record is copied with only 23 times. Because its count no longer matches its
// spread, it gets empty layer and shift lists, like a record without picks.
TEST(RefractionData, RecordWhoseTimesDoNotFitItsSpreadHasNoPicksHere)
{
    TomoDocument doc;
    refractionDataStructure r(&doc);
    refractionmodels::Model m = refractionmodels::read("model_a.txt");
    refractionmodels::load(m, doc, r);
    TravelTime shortRecord = doc.ttArray[0];
    shortRecord.ttMisurati.resize(23);
    doc.ttArray.push_back(shortRecord);
    r.initFromDocument();
    ASSERT_EQ(r.ttLayer.size(), 3u);
    EXPECT_TRUE(r.ttLayer[2].layer.empty());
    EXPECT_TRUE(r.ttLayer[2].trasla.empty());
    EXPECT_TRUE(fitsDocument(r, doc));
    // Layers are copied from the model only for the two complete shots; the short record is left
    // without layers.
    for (size_t i = 0; i < 2; ++i)
        r.ttLayer[i].layer = m.shots[i].layers;
    QStringList warnings;
    // Warnings are collected through the callback. An empty list together with z near 10 at all 24
    // stations shows that the short record did not disturb the build.
    RefractionAnalysis(doc, r, [&](const QString& w) { warnings << w; }).buildProfiles();
    EXPECT_TRUE(warnings.isEmpty());
    for (double z : r.refractData.cData[0].z)
        EXPECT_NEAR(z, 10.0, 0.01);
    EXPECT_EQ(r.refractData.cData[0].z.size(), 24u);
}
