// Platform-internal: the QLocale a locale name stands for. Only platform .cpp
// files include this header.
#pragma once

#include <QLocale>
#include <QString>

#include <string_view>

// An empty name is the default locale (QLocale::setDefault, else the
// system's); any other name is read as QLocale reads it ("de_DE", "sr_Latn_RS",
// "de-CH"), and one it does not know is the C locale.
inline QLocale LocaleNamed(std::string_view Name) {
  if (Name.empty()) return QLocale();
  return QLocale(QString::fromUtf8(Name.data(), qsizetype(Name.size())));
}
