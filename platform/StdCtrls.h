// Standard controls over Qt's own widgets: the one-line edit, the label, the
// push button and the group box.
#pragma once

#include <string>

#include "Controls.h"

// Room between an edit's edges and its line of text.
struct TTextMargins {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TTextMargins&, const TTextMargins&) = default;
};

// A one-line edit. Its alignment style (ES_LEFT, ES_CENTER, ES_RIGHT in the
// creation parameters' Style) is fixed when its window is created; RecreateWnd
// applies a changed style. Every change of the text, by the user or by
// SetText, calls Change, which raises OnChange.
class TEdit : public TWinControl {
public:
  explicit TEdit(TComponent* AOwner);
  ~TEdit() override;

  std::string Text() const;
  void SetText(const std::string& Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  int SelStart() const;
  void SetSelStart(int Value);  // in characters
  // None by default. A negative margin lays the line out as in an edit
  // reaching that far past the edge, and the line is cut there.
  const TTextMargins& TextMargins() const { return FTextMargins; }
  void SetTextMargins(const TTextMargins& Value);

  TNotifyEvent OnChange;

protected:
  virtual void Change();
  TWindowHost* CreateWindowHost(const TCreateParams& Params) override;
  void CreateParams(TCreateParams& Params) override;

private:
  friend class TEditHost;
  std::string FText;  // kept while no window exists
  TBorderStyle FBorderStyle = bsSingle;
  TTextMargins FTextMargins;
};

class TLabel : public TControl {
public:
  explicit TLabel(TComponent* AOwner);
  ~TLabel() override;
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  void Loaded() override;  // an auto-sized label takes its text's size once loaded

protected:
  void CMTextChanged() override;
  void CMFontChanged() override;

private:
  friend class TWinControl;
  void CreateLabelWidget(QWidget* ParentWidget);
  void DeleteLabelWidget();
  void AdjustSize();
  bool FAutoSize = true;
};

class TButton : public TWinControl {
public:
  explicit TButton(TComponent* AOwner);

protected:
  TWindowHost* CreateWindowHost(const TCreateParams& Params) override;
  void CMTextChanged() override;
};

// A framed box with a caption; its client area lies inside the frame, below
// the caption (2 pixels in from the sides and the bottom, 18 from the top).
class TGroupBox : public TWinControl {
public:
  explicit TGroupBox(TComponent* AOwner);
  int ClientWidth() const override;
  int ClientHeight() const override;
  TRect ClientArea() const override;

protected:
  TWindowHost* CreateWindowHost(const TCreateParams& Params) override;
  void CMTextChanged() override;
};
