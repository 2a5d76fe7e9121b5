// Platform-internal: a scroll bar whose position changes repaints its old and
// new thumb only, where its style draws the rest of the bar the same at every
// position (Qt repaints the whole bar, a cost of its own on every scroll).
#pragma once

#include <QRect>
#include <QRegion>
#include <QStyleOptionSlider>

class QWidget;

class TThumbRepaint {
public:
  // After each paint, with the option the bar was painted with.
  void Painted(const QStyleOptionSlider& Shown, const QWidget* Bar);
  // The region that shows the position in Now differently from the last
  // paint; false when the whole bar is to be repainted: a range or style
  // the check does not cover, a bar the user is pointing at or pressing, a
  // position at either end (where arrows may change their look).
  bool Changed(const QStyleOptionSlider& Now, const QWidget* Bar, QRegion& Region) const;

private:
  bool FPainted = false;
  QRect FThumb;
  int FPosition = 0, FValue = 0;
};
