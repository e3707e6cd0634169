// The controls' 8-bit texts are Latin-1 (UTF-8 in a field marked utf8); Qt's are Unicode.
#pragma once

#include <QString>
#include <string>

namespace vcl {

inline QString FromLatin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToLatin1(const QString& text) {
  QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A field's text in the encoding its layout line gives it.
inline QString FromField(const std::string& text, bool utf8) {
  return utf8 ? QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
              : FromLatin1(text);
}

inline std::string ToField(const QString& text, bool utf8) {
  if (!utf8) return ToLatin1(text);
  QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace vcl
