// The widget over a Qt model: setModel puts a ModelSource between the model
// and the grid, and the widget goes back to an empty grid when the model is
// set to none or destroyed.
#include <QAbstractItemModel>

#include "ModelSource.h"
#include "SmartGridWidget.h"

// The grid lets go of the old source before it is freed, so that source
// tells nobody of its end.
void SmartGridWidget::setModel(QAbstractItemModel *model) {
  if (!FGrid || model == this->model()) return;
  std::unique_ptr<ModelSource> Next = model ? std::make_unique<ModelSource>(model) : nullptr;
  FGrid->SetSource(Next.get());
  std::exchange(FModelSource, std::move(Next)).reset();
  if (!model) {
    FGrid->SetColCount(0);
    return;
  }
  // After the source's own answer to the model's end, which gives the grid its
  // own cells back.
  connect(model, &QObject::destroyed, this, &SmartGridWidget::modelGone);
}

QAbstractItemModel *SmartGridWidget::model() const { return FModelSource ? FModelSource->model() : nullptr; }

// Also told of models shown before, which are not the one shown now.
void SmartGridWidget::modelGone() {
  if (!FModelSource || FModelSource->model()) return;
  FModelSource.reset();
  if (FGrid) FGrid->SetColCount(0);
}

void SmartGridWidget::SourceError(int Col, int Row, const std::string &Message) {
  Q_EMIT sourceError(Row, Col, QString::fromUtf8(Message.data(), qsizetype(Message.size())));
}
