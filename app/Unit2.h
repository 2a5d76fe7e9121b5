// The frame that "Call Frame" puts on the main form: a second grid, built
// entirely from the frame's stored description.
#pragma once

#include "Forms.h"
#include "SmartGrid.h"

class TFrame1 : public TFrame {
public:
  explicit TFrame1(TComponent* AOwner);

  // Published field, set by the description's reader.
  TvxSmartGrid* vxSmartGrid1 = nullptr;
};

// The module's initialisation: registers TFrame1 for form descriptions.
// Needs the platform's TFrame registered (RegisterPlatformClasses).
void InitializeUnit2();
