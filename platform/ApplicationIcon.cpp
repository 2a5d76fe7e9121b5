// The window icon from the program's icon resources.
#include "ApplicationIcon.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

void SetApplicationIcon() {
  QDir Images(":/icon", "*.png");
  QIcon Icon;
  for (const QString& Name : Images.entryList(QDir::Files)) Icon.addFile(Images.filePath(Name));
  if (!Icon.isNull()) QApplication::setWindowIcon(Icon);
}
