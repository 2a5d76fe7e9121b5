// The Qt scroll bars of one of our windows, and where their parts lie, for
// tests that drive the bars with real mouse input.
#pragma once

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>

#include "Controls.h"

// Bar SB_HORZ or SB_VERT of Control's window, or nullptr.
inline QScrollBar* ScrollBarOf(const TWinControl* Control, int Which) {
  for (QScrollBar* B : Control->Widget()->findChildren<QScrollBar*>())
    if ((B->orientation() == Qt::Horizontal) == (Which == SB_HORZ)) return B;
  return nullptr;
}

// The rectangle of one part (thumb, arrow, trough) of a bar, in its own coordinates.
inline QRect ScrollBarPart(QScrollBar* B, QStyle::SubControl Part) {
  QStyleOptionSlider Option;
  Option.initFrom(B);
  Option.orientation = B->orientation();
  Option.minimum = B->minimum();
  Option.maximum = B->maximum();
  Option.sliderPosition = B->sliderPosition();
  Option.sliderValue = B->value();
  Option.singleStep = B->singleStep();
  Option.pageStep = B->pageStep();
  Option.upsideDown = B->invertedAppearance();
  if (B->orientation() == Qt::Horizontal) Option.state |= QStyle::State_Horizontal;
  return B->style()->subControlRect(QStyle::CC_ScrollBar, &Option, Part, B);
}
