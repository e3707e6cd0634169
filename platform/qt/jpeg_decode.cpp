#include "platform/qt/jpeg_decode.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs size_t and FILE declared first

namespace vcl {
namespace {

// QImage::Format_RGB32 is a 0xffRRGGBB word, so its bytes in memory depend on the byte order.
constexpr J_COLOR_SPACE kNativeRgb32 =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// libjpeg's own error handler exits the process; this one jumps back to DecodeJpeg.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf resume;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->resume, 1);
}

void SilenceWarning(j_common_ptr, int) {}

// Reads the scanlines into the image; called once the header is read and the output format set.
void ReadScanlines(jpeg_decompress_struct& info, QImage& image) {
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
}

}  // namespace

QImage DecodeJpeg(std::span<const unsigned char> data) {
  // Only trivially destructible locals live in this frame: longjmp skips destructors.
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = JumpBack;
  errors.base.emit_message = SilenceWarning;
  QImage* volatile image = nullptr;  // read after a longjmp, so kept out of registers
  if (setjmp(errors.resume) != 0) {
    jpeg_destroy_decompress(&info);
    delete image;
    return QImage();
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  // Straight into the pixel layout the screen uses: no conversion pass when the picture is shown.
  info.out_color_space = kNativeRgb32;
  jpeg_start_decompress(&info);
  image = new QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                     QImage::Format_RGB32);
  if (image->isNull()) std::longjmp(errors.resume, 1);
  ReadScanlines(info, *image);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  QImage result = std::move(*image);
  delete image;
  return result;
}

}  // namespace vcl
