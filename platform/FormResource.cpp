// Form descriptions compiled into the program as Qt resources, found by class
// name in upper case under :/forms/.
#include <QFile>
#include <QString>

#include "Streaming.h"

bool FindFormResource(const std::string& ClassName, std::string& Text) {
  if (ClassName.empty()) return false;
  QFile File(QStringLiteral(":/forms/") + QString::fromStdString(ClassName).toUpper());
  if (!File.open(QIODevice::ReadOnly)) return false;
  const QByteArray Bytes = File.readAll();
  Text.assign(Bytes.constData(), std::size_t(Bytes.size()));
  return true;
}
