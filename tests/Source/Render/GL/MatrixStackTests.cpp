// The matrix stacks: levels and their revisions (one mark never stands for two matrices), the
// refused push beyond 128 levels, and the products checked against a double-precision product
// computed here.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Source/Render/GL/gfxMatrix.h"
#include "src/Shared/Cross/Debug/Debug.h"

namespace {

std::vector<std::string> gTraces;
void Capture(const char** pieces, uint32_t count, uint32_t)
{
    if (count > 0)
        gTraces.emplace_back(pieces[0]);
}

matrix4 Top(matrixType type, revMark* revision = nullptr) { return *matrixGetPtr(type, revision); }

// a x b in column-major algebra (element 4c + r), in double precision.
std::vector<double> Product(const matrix4& a, const matrix4& b)
{
    std::vector<double> out(16, 0.0);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                out[4 * c + r] += double(a.m[4 * k + r]) * double(b.m[4 * c + k]);
    return out;
}

class MatrixStacks : public ::testing::Test {
protected:
    void SetUp() override { matrixResetMatrixStacks(); }
    void TearDown() override { matrixResetMatrixStacks(); }
};

TEST_F(MatrixStacks, LevelsKeepTheirMatricesAndRevisions)
{
    revMark r0 = 0;
    Top(MATRIX_ModelView, &r0);
    EXPECT_GE(r0, 1) << "the reset bumped level 0";
    GFX_matrixPop();
    EXPECT_EQ(matrixGetDepth(MATRIX_ModelView), 0) << "a pop on an empty stack stays at level 0";

    GFX_matrixMultTranslate(1.0f, 2.0f, 3.0f);
    revMark afterTranslate = 0;
    const matrix4 lower = Top(MATRIX_ModelView, &afterTranslate);
    EXPECT_NE(afterTranslate, r0);
    EXPECT_EQ(lower.m[12], 1.0f);
    EXPECT_EQ(lower.m[13], 2.0f);
    EXPECT_EQ(lower.m[14], 3.0f);
    EXPECT_EQ(lower.m[15], 1.0f);

    GFX_matrixPush();
    revMark pushed = 0;
    EXPECT_EQ(Top(MATRIX_ModelView, &pushed), lower) << "a push copies the top";
    EXPECT_NE(pushed, afterTranslate) << "the level above never shows the mark of the one below";
    GFX_matrixSetIdentity();
    GFX_matrixPop();
    revMark back = 0;
    EXPECT_EQ(Top(MATRIX_ModelView, &back), lower);
    EXPECT_EQ(back, afterTranslate) << "a pop changes no revision";

    // The other stacks are untouched; a type outside 0 to 9 is ignored.
    EXPECT_EQ(Top(MATRIX_Projection), matrix4::ident);
    EXPECT_EQ(GFX_matrixSetType(static_cast<matrixType>(12)), MATRIX_ModelView);
    EXPECT_EQ(GFX_matrixSetType(MATRIX_Camera), MATRIX_ModelView);
    EXPECT_EQ(GFX_matrixSetType(static_cast<matrixType>(-1)), MATRIX_Camera);
    EXPECT_EQ(matrixGetPtr(static_cast<matrixType>(10), nullptr), nullptr);
    GFX_matrixSetType(MATRIX_ModelView);
}

// A program uploads a stack's matrix again only when the mark it is handed differs from the one it
// kept, so a mark seen twice on one stack must stand for the same matrix both times, whatever level
// it came from. Random pushes, pops, sets and products over three stacks, each top read like a
// program reads it; the first matrix seen with each mark of a stack is the oracle.
TEST_F(MatrixStacks, AMarkSeenAgainAlwaysStandsForTheSameMatrix)
{
    std::mt19937 random(71);
    std::uniform_int_distribution<int> op(0, 5);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    const matrixType kinds[3] = {MATRIX_ModelView, MATRIX_Camera, MATRIX_KeyLight};
    std::map<std::pair<int, revMark>, matrix4> seen;
    int reads = 0, repeats = 0;
    for (int step = 0; step < 4000; ++step) {
        const matrixType kind = kinds[step % 3 == 0 ? 0 : (step / 3) % 3];
        GFX_matrixSetType(kind);
        switch (op(random)) {
        case 0:
        case 1:
            if (matrixGetDepth(kind) < 6)
                GFX_matrixPush();
            break;
        case 2:
        case 3:
            GFX_matrixPop();
            break;
        case 4: {
            matrix4 m;
            for (float& f : m.m)
                f = value(random);
            GFX_matrixSet(m);
            break;
        }
        default:
            GFX_matrixMultTranslate(value(random), value(random), value(random));
            break;
        }
        for (const matrixType read : kinds) {
            revMark mark = -1;
            const matrix4 top = Top(read, &mark);
            ASSERT_NE(mark, -1);
            ASSERT_NE(mark, 0);
            ++reads;
            const auto [where, first] = seen.emplace(std::make_pair(static_cast<int>(read), mark), top);
            if (!first) {
                ++repeats;
                ASSERT_EQ(std::memcmp(where->second.m, top.m, sizeof(top.m)), 0)
                    << "mark " << mark << " stood for another matrix (step " << step << ", stack " << read << ")";
            }
        }
    }
    EXPECT_EQ(reads, 12000);
    EXPECT_GT(repeats, 4000) << "marks come back when nothing changed and after pops";
    GFX_matrixSetType(MATRIX_ModelView);
}

TEST_F(MatrixStacks, APushBeyondTheDepthIsRefusedAndReportedOnce)
{
    gTraces.clear();
    dbOutputHandlerAdd(Capture);
    GFX_matrixSetType(MATRIX_KeyLight);
    for (int i = 0; i < kMatrixStackDepth + 5; ++i)
        GFX_matrixPush();
    dbOutputHandlerRmv(Capture);
    EXPECT_EQ(matrixGetDepth(MATRIX_KeyLight), kMatrixStackDepth - 1);
    int reports = 0;
    for (const std::string& trace : gTraces)
        reports += trace.find("push refused") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
    for (int i = 0; i < kMatrixStackDepth; ++i)
        GFX_matrixPop();
    EXPECT_EQ(matrixGetDepth(MATRIX_KeyLight), 0);
    GFX_matrixSetType(MATRIX_ModelView);
}

TEST_F(MatrixStacks, ProductsAgainstADoublePrecisionOracle)
{
    std::mt19937 random(55);
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    int checked = 0;
    for (int round = 0; round < 50; ++round) {
        matrix4 a, c;
        for (int i = 0; i < 16; ++i) {
            a.m[i] = value(random);
            c.m[i] = value(random);
        }
        GFX_matrixSet(c);
        GFX_matrixMultMatrix(a);
        const matrix4 got = Top(MATRIX_ModelView);
        const std::vector<double> expected = Product(a, c);
        for (int i = 0; i < 16; ++i, ++checked)
            ASSERT_NEAR(got.m[i], expected[i], 1e-4) << "round " << round << " element " << i;

        // Translate multiplies on the right: C x T.
        const float x = value(random), y = value(random), z = value(random);
        matrix4 t = matrix4::ident;
        t.m[12] = x;
        t.m[13] = y;
        t.m[14] = z;
        GFX_matrixSet(c);
        GFX_matrixMultTranslate(x, y, z);
        const std::vector<double> translated = Product(c, t);
        const matrix4 gotT = Top(MATRIX_ModelView);
        for (int i = 0; i < 16; ++i)
            ASSERT_NEAR(gotT.m[i], translated[i], 1e-4) << "translate, element " << i;
    }
    EXPECT_EQ(checked, 800);

    // The orthographic projection of the unit square maps 0..1 to -1..1.
    GFX_matrixSetIdentity();
    GFX_matrixMultOrthographic2D(0.0f, 1.0f, 0.0f, 1.0f);
    const matrix4 o = Top(MATRIX_ModelView);
    EXPECT_EQ(o.m[0], 2.0f);
    EXPECT_EQ(o.m[5], 2.0f);
    EXPECT_EQ(o.m[10], -1.0f);
    EXPECT_EQ(o.m[12], -1.0f);
    EXPECT_EQ(o.m[13], -1.0f);
    EXPECT_EQ(o.m[14], 0.0f);
}

}  // namespace
