// The window icon from the program's icon resources.
#include "ApplicationIcon.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>

// Each image is decoded straight into the format a pixmap keeps, so that the
// pixmap takes it over rather than converting a copy.
void SetApplicationIcon() {
  const QDir Images(":/icon", "*.png");
  QIcon Icon;
  for (const QString& Name : Images.entryList(QDir::Files)) {
    QImage Image(Images.filePath(Name));
    if (Image.isNull()) continue;
    if (Image.hasAlphaChannel()) Image.convertTo(QImage::Format_ARGB32_Premultiplied);
    Icon.addPixmap(QPixmap::fromImage(std::move(Image)));
  }
  if (!Icon.isNull()) QApplication::setWindowIcon(Icon);
}
