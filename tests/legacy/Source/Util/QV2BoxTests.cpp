// The legacy fast routines: the box chosen by the fixed processor identification, its reference
// count, the word copy of both boxes (a length that is not whole words included) and the product
// b x a, bit-equal in both boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Source/Util/QV2Box.h"
#include "src/Shared/Cross/Debug/Debug.h"
#include "tests/Support/TestProgram.h"

namespace {

// Log output is captured in one static list: Record appends to it, the fixture installs Record as
// an output handler, and the cases read the list to check messages as well as results. The
// life-cycle case goes through the shared QV2Box pointer and its count, which TearDown brings back
// to nothing. The copy and multiply cases build both boxes as locals instead, so they need no
// Initialize.
std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

// Joins the pieces without a separator and takes a null piece as empty. Each call adds exactly one
// entry, so the size of the list is the number of messages.
void Record(const char** pieces, uint32_t count, uint32_t)
{
    std::string line;
    for (uint32_t i = 0; i < count; ++i)
        line += pieces[i] != nullptr ? pieces[i] : "";
    Lines().push_back(line);
}

bool Logged(const std::string& text)
{
    for (const std::string& line : Lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

class QV2BoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list is static and outlives a case, so lines from an earlier one must go before the
        // handler is added.
        Lines().clear();
        dbSilentErrors(true);
        dbOutputHandlerAdd(Record);
    }
    void TearDown() override
    {
        // Each Shutdown gives back one reference, so the loop also clears a box that a case left
        // initialised or that a failed assertion abandoned.
        while (QV2Box::s_pQV2Box != nullptr)
            QV2Box::Shutdown();
        dbOutputHandlerRmv(Record);
        dbSilentErrors(false);
    }
};

// For either base the sixteen values rise steadily and differ; with 1.5 they run from 1.5 through
// 1.859 to 4.575. A swapped or transposed element therefore changes the product.
matrix4 Sample(float base)
{
    matrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = base + 0.37f * float(i) - 0.011f * float(i * i);
    return m;
}

TEST(QV2BoxIdentity, FixedProcessor)
{
    EXPECT_EQ(_cpuid(nullptr), 0x6800000);
    _processor_info info;
    // The filler keeps a field that was never written from passing as the expected zero, as
    // stepping could.
    std::memset(&info, 0x5A, sizeof(info));
    EXPECT_EQ(_cpuid(&info), 0x6800000);
    EXPECT_STREQ(info.v_name, "GenuineIntel");
    EXPECT_STREQ(info.model_name, "Intel Core");
    EXPECT_EQ(info.family, 6);
    EXPECT_EQ(info.model, 58);
    EXPECT_EQ(info.stepping, 0);
    EXPECT_EQ(info.feature, 0x6800000);
    EXPECT_EQ(info.os_support, 0x6800000);
    EXPECT_EQ(info.checks, 15);
}

TEST_F(QV2BoxTest, ChoosesThePlainBoxOnceAndCountsCalls)
{
    EXPECT_FALSE(QV2Box::Initialize(false, 3));
    EXPECT_EQ(QV2Box::s_pQV2Box, nullptr);
    EXPECT_EQ(QV2Box::s_refCount, 0);

    ASSERT_TRUE(QV2Box::Initialize(false, 2));
    ASSERT_NE(QV2Box::s_pQV2Box, nullptr);
    EXPECT_NE(dynamic_cast<QV2Box_std*>(QV2Box::s_pQV2Box), nullptr);
    // The whole list is compared, so this also shows that the refused version 3 logged nothing.
    EXPECT_EQ(Lines(), std::vector<std::string>{"QV2BOX -- Version=2, Cpu=Intel Core, Mode=x87"});

    QV2Box* box = QV2Box::s_pQV2Box;
    EXPECT_TRUE(QV2Box::Initialize(false, 2));
    EXPECT_EQ(Lines().size(), 1u);  // the second call is silent
    EXPECT_EQ(QV2Box::s_pQV2Box, box);

    // Two successful calls made the count 2; Shutdown returns what remains, and the box goes only
    // at 0.
    EXPECT_EQ(QV2Box::Shutdown(), 1);
    EXPECT_EQ(QV2Box::s_pQV2Box, box);  // one shut-down per extra initialise
    EXPECT_EQ(QV2Box::Shutdown(), 0);
    EXPECT_EQ(QV2Box::s_pQV2Box, nullptr);
    EXPECT_EQ(QV2Box::s_refCount, 0);

    ASSERT_TRUE(QV2Box::Initialize(true, 2));
    EXPECT_TRUE(Logged("QV2BOX -- Version=2, Cpu=unknown, Mode=x87"));
}

TEST_F(QV2BoxTest, CopiesEveryByte)
{
    const QvTest::FatalReportsExpected reports;  // the SSE box's report of a length not in words
    QV2Box_std plain;
    QV2Box_SSE sse;
    for (QV2Box* box : {static_cast<QV2Box*>(&plain), static_cast<QV2Box*>(&sse)}) {
        // 36 is 32 + 4 and 100 is 3 x 32 + 4, while 7 and 69 leave 3 and 1 bytes beyond whole
        // words.
        for (uint32_t length : {0u, 4u, 32u, 36u, 100u, 7u, 69u}) {
            SCOPED_TRACE(length);
            // Eight guard bytes follow the copy: for length 7, bytes 7 to 14 must still be 0xEE.
            std::vector<unsigned char> from(length + 8), to(length + 8, 0xEE);
            for (size_t i = 0; i < from.size(); ++i)
                from[i] = static_cast<unsigned char>(i * 7 + 1);
            Lines().clear();
            box->FastCopy4(to.data(), from.data(), length);
            EXPECT_TRUE(std::equal(from.begin(), from.begin() + length, to.begin()));
            for (size_t i = length; i < to.size(); ++i)
                EXPECT_EQ(to[i], 0xEE) << "byte " << i << " past the copy";
            const bool reported = Logged("CachelessCopy only handles copies that are a multiple of 4 bytes.");
            // The report does not stop the copy: the byte checks above hold for 7 and 69 in the
            // SSE box too.
            EXPECT_EQ(reported, box == &sse && length % 4 != 0);
        }
    }
}

TEST_F(QV2BoxTest, MultipliesBTimesABitEqualInBothBoxes)
{
    const QV2Box_std plain;
    const QV2Box_SSE sse;
    const matrix4 a = Sample(1.5f), b = Sample(-2.25f);
    matrix4 expected;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            expected(i, j) = b(i, 0) * a(0, j) + b(i, 1) * a(1, j) + b(i, 2) * a(2, j) + b(i, 3) * a(3, j);

    matrix4 fromPlain, fromSse;
    plain.Matrix4FastMultiply(fromPlain, a, b);
    sse.Matrix4FastMultiply(fromSse, a, b);
    // The boxes must agree to the last bit, whereas the sum written out here may round differently
    // and is compared with a tolerance.
    EXPECT_EQ(std::memcmp(fromPlain.m, fromSse.m, sizeof(fromPlain.m)), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(fromPlain.m[i], expected.m[i]) << i;
    // b x a, not a x b.
    const matrix4 ab = a * b;
    EXPECT_NE(std::memcmp(fromPlain.m, ab.m, sizeof(ab.m)), 0);

    for (const QV2Box* box : {static_cast<const QV2Box*>(&plain), static_cast<const QV2Box*>(&sse)}) {
        matrix4 left, right;
        // Multiplying by one and adding zeros rounds nothing, so the identity on either side must
        // return the exact bits.
        box->Matrix4FastMultiply(left, matrix4::ident, a);
        box->Matrix4FastMultiply(right, a, matrix4::ident);
        EXPECT_EQ(std::memcmp(left.m, a.m, sizeof(a.m)), 0);
        EXPECT_EQ(std::memcmp(right.m, a.m, sizeof(a.m)), 0);
    }
}

}  // namespace
