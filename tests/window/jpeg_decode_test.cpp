// The JPEG decoder: the pictures compiled into the window decode, and bad data gives a null
// image instead of ending the program (libjpeg's own error handler would exit).
#include "platform/qt/jpeg_decode.h"

#include <gtest/gtest.h>

#include <vector>

#include "resources/pictures/pictures.h"

namespace vcl {
namespace {

TEST(JpegDecode, EmbeddedPicturesDecodeAtTheirSize) {
  struct Picture {
    const char* file;
    int width, height;
  };
  for (const Picture& picture : {Picture{"home.jpg", 641, 484}, Picture{"seal.jpg", 192, 172},
                                 Picture{"corner.jpg", 160, 120}, Picture{"band.jpg", 633, 210}}) {
    QImage image = DecodeJpeg(tobri::PictureData(picture.file));
    EXPECT_EQ(image.size(), QSize(picture.width, picture.height)) << picture.file;
  }
  EXPECT_TRUE(tobri::PictureData("missing.jpg").empty());
}

// Qt's own JPEG reader is the oracle for the colours: a swapped channel order would pass the
// size check above.
TEST(JpegDecode, PixelsMatchQtsJpegReader) {
  for (const char* file : {"home.jpg", "seal.jpg", "corner.jpg", "band.jpg"}) {
    std::span<const unsigned char> data = tobri::PictureData(file);
    QImage expected = QImage::fromData(data, "JPEG");
    if (expected.isNull()) GTEST_SKIP() << "Qt has no JPEG reader here";
    EXPECT_EQ(DecodeJpeg(data), expected.convertToFormat(QImage::Format_RGB32)) << file;
  }
}

TEST(JpegDecode, BadDataGivesNullImage) {
  std::span<const unsigned char> band = tobri::PictureData("band.jpg");
  std::vector<unsigned char> garbage(500, 0x5A);
  EXPECT_TRUE(DecodeJpeg({}).isNull());
  EXPECT_TRUE(DecodeJpeg(garbage).isNull());
  EXPECT_TRUE(DecodeJpeg(band.first(100)).isNull());  // the header only
}

}  // namespace
}  // namespace vcl
