// The pending repaint area of a custom-drawn window.
#include <QRegion>

#include "Controls.h"
#include "WindowHost.h"

TRegion TWinControl::InvalidRegion() const {
  TRegion Result;
  auto* Paint = dynamic_cast<TPaintHost*>(Host());
  if (!Paint) return Result;
  for (const QRect& R : Paint->InvalidRegion())
    Result = TRegion::Union(Result, TRegion(Rect(R.left(), R.top(), R.left() + R.width(), R.top() + R.height())));
  return Result;
}
