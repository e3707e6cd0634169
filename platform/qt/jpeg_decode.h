// Decodes the window's JPEG pictures with libjpeg-turbo (its extended colour spaces).
#pragma once

#include <QImage>
#include <span>

namespace vcl {

// The decoded picture, or a null image when the data is not a JPEG libjpeg can read.
QImage DecodeJpeg(std::span<const unsigned char> data);

}  // namespace vcl
