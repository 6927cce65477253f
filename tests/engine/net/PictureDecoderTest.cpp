/*
 * Tests DecodePicture on pictures encoded on the spot, so the expected pixels are known. One test
 * compares decoded pixels with their source, one walks the edge of the size limits, and one feeds
 * damaged or mislabelled bytes and looks for the right words in the error. Cut and Flipped make
 * the damage from valid encodings.
 */
#include "engine/net/Picture.h"
#include "tests/engine/net/TestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace pm {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes its own copy, so the caller's picture stays whole for the next case. keep should not
// exceed the size, or resize would append zeros instead of cutting.
Bytes Cut(Bytes bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// XOR with a nonzero value changes the byte whatever it held. The index must lie inside the data.
Bytes Flipped(Bytes bytes, std::size_t at) {
    bytes[at] ^= 0x5a;
    return bytes;
}

TEST(DecodePicture, PngAndJpegBecomeTopDownRgba) {
    // Width and height differ, so swapping them cannot go unnoticed; PNG is lossless, so the
    // pixels are compared exactly.
    const Bytes pattern = testing::PatternRgba(7, 5);
    DecodedPicture png = DecodePicture(testing::EncodePng(7, 5, pattern));
    ASSERT_TRUE(png) << png.error;
    EXPECT_EQ(png.picture->width, 7);
    EXPECT_EQ(png.picture->height, 5);
    EXPECT_EQ(png.picture->rgba, pattern);

    // Grey becomes opaque grey in all three colour channels.
    DecodedPicture grey = DecodePicture(testing::EncodeGreyPng(3, 2, {0, 40, 80, 120, 160, 250}));
    ASSERT_TRUE(grey) << grey.error;
    EXPECT_EQ(grey.picture->rgba, (Bytes{0, 0, 0, 255, 40, 40, 40, 255, 80, 80, 80, 255, 120, 120, 120, 255,
                                         160, 160, 160, 255, 250, 250, 250, 255}));

    // JPEG is lossy: compare within a tolerance; alpha is always opaque.
    const Bytes big = testing::PatternRgba(48, 32);
    for (bool progressive : {false, true}) {
        DecodedPicture jpeg = DecodePicture(testing::EncodeJpeg(48, 32, big, progressive));
        ASSERT_TRUE(jpeg) << jpeg.error;
        ASSERT_EQ(jpeg.picture->width, 48);
        ASSERT_EQ(jpeg.picture->height, 32);
        ASSERT_EQ(jpeg.picture->rgba.size(), big.size());
        int worst = 0;
        // Steps one pixel (4 bytes) at a time. The source alpha is left out of the comparison
        // because JPEG does not store it.
        for (std::size_t i = 0; i < big.size(); i += 4) {
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(jpeg.picture->rgba[i + c] - big[i + c]));
            EXPECT_EQ(jpeg.picture->rgba[i + 3], 255);
        }
        EXPECT_LE(worst, 24) << (progressive ? "progressive" : "baseline");
    }
}

TEST(DecodePicture, SizeLimitsHoldOnBothAxesForBothFormats) {
    // The byte cap of 1 MiB is far above these tiny pictures, so only width and height can refuse
    // them.
    const PictureLimits limits{8, 6, 1 << 20};
    struct Case {
        int width, height;
        bool accepted;
    };
    // 8x6 is exactly the limit; 9x6 breaks only the width and 8x7 only the height, so each axis is
    // tested by itself.
    for (const Case& c : {Case{8, 6, true}, Case{9, 6, false}, Case{8, 7, false}, Case{1, 1, true}}) {
        const Bytes pixels = testing::PatternRgba(c.width, c.height);
        for (const Bytes& encoded :
             {testing::EncodePng(c.width, c.height, pixels), testing::EncodeJpeg(c.width, c.height, pixels)}) {
            DecodedPicture decoded = DecodePicture(encoded, limits);
            EXPECT_EQ(static_cast<bool>(decoded), c.accepted) << c.width << "x" << c.height << ": " << decoded.error;
            if (!c.accepted) {
                EXPECT_NE(decoded.error.find("at most 8x6 pixels"), std::string::npos) << decoded.error;
            }
        }
    }
}

TEST(DecodePicture, BrokenInputIsAClearError) {
    const Bytes pattern = testing::PatternRgba(40, 30);
    const Bytes png = testing::EncodePng(40, 30, pattern);
    const Bytes jpeg = testing::EncodeJpeg(40, 30, pattern);
    const Bytes text = {'<', 'h', 't', 'm', 'l', '>', 'n', 'o'};
    struct Case {
        const char* name;
        Bytes bytes;
        PictureLimits limits;
        const char* says;
    };
    // A PNG ends with a 12-byte IEND chunk, and the 4 bytes before that are the previous chunk's
    // checksum. Flipping the byte 20 from the end therefore damages image data and not the end
    // marker.
    const Case cases[] = {
        {"empty", {}, {}, "picture is empty"},
        {"an HTML page", text, {}, "neither PNG nor JPEG (it starts with bytes 3c 68 74 6d)"},
        {"PNG claiming 65535x65535", testing::WithPngSize(png, 65535, 65535), {}, "larger than 1024x1024"},
        {"PNG claiming 0 wide", testing::WithPngSize(png, 0, 30), {}, "broken header"},
        {"PNG signature only", Cut(png, 8), {}, "broken header"},
        {"truncated PNG", Cut(png, png.size() / 2), {}, "damaged or truncated"},
        {"PNG with a flipped data byte", Flipped(png, png.size() - 20), {}, "damaged or truncated"},
        {"JPEG start marker only", Cut(jpeg, 3), {}, "broken header"},
        {"JPEG cut in its tables", Cut(jpeg, jpeg.size() / 2), {}, "broken header"},
        {"JPEG cut in its scan", Cut(jpeg, jpeg.size() - 40), {}, "damaged or truncated"},
        {"PNG over the byte cap", png, {1024, 1024, 100}, "picture is"},
        {"limits that allow nothing", png, {0, 1024, 1024}, "give each limit a positive value"},
    };
    for (const Case& c : cases) {
        DecodedPicture decoded = DecodePicture(c.bytes, c.limits);
        EXPECT_FALSE(decoded) << c.name;
        EXPECT_NE(decoded.error.find(c.says), std::string::npos) << c.name << ": " << decoded.error;
        // The row whose width limit is 0 is refused for its limits, so advice on an acceptable
        // size is expected only from the others.
        if (c.limits.maxWidth > 0) {
            EXPECT_NE(decoded.error.find("send a PNG or JPEG of at most"), std::string::npos)
                << c.name << ": " << decoded.error;
        }
    }
}

}  // namespace
}  // namespace pm
