// Alignment and anchors: how a window's children follow changes of its
// client size. Aligned children share the client area edge by edge, in the
// order a form designer shows them; the others keep their distances to the
// parent's edges they are anchored to.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "Bounded.h"
#include "Controls.h"
#include "ScopedChange.h"

namespace {

constexpr TAlign AlignOrder[] = {alTop, alBottom, alLeft, alRight, alClient};

// The ordering key within one kind of alignment: the control nearest the
// edge it aligns to comes first, so that moving one past another reorders
// them as in a form designer.
std::int64_t EdgeDistance(const TControl* C, TAlign Kind) {
  switch (Kind) {
    case alTop: return C->Top();
    case alBottom: return -(std::int64_t(C->Top()) + C->Height());
    case alLeft: return C->Left();
    case alRight: return -(std::int64_t(C->Left()) + C->Width());
    default: return 0;
  }
}

// One axis of the anchor rule, from the bounds and parent extent of the base
// to the parent extent Now.
void AnchorAxis(bool Near, bool Far, int Pos, int Size, int Base, int Now, int& NewPos, int& NewSize) {
  const std::int64_t Delta = std::int64_t(Now) - Base;
  NewPos = Pos;
  NewSize = Size;
  if (Near && Far) {
    NewSize = Bounded(std::max<std::int64_t>(0, Size + Delta));
  } else if (Far) {
    NewPos = Bounded(Pos + Delta);
  } else if (!Near) {
    // The centre keeps its fraction of the parent's extent.
    const std::int64_t Centre = std::int64_t(Pos) + Size / 2;
    const std::int64_t Moved = Base > 0 ? (Centre * Now + Base / 2) / Base : Centre + Delta / 2;
    NewPos = Bounded(Moved - Size / 2);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The child's side

void TControl::SetAnchors(TAnchors Value) {
  if (FAnchors == Value) return;
  FAnchors = Value;
  RememberAnchorBase();
}

// A control leaving alignment stays where its alignment put it; its anchors
// take it from there.
void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  const bool WasAligned = IsAligned();
  FAlign = Value;
  RememberAnchorBase();
  if (FParent && (WasAligned || IsAligned())) FParent->Realign();
}

TRect TControl::BoundsRect() const {
  return Rect(FLeft, FTop, Bounded(std::int64_t(FLeft) + FWidth), Bounded(std::int64_t(FTop) + FHeight));
}

void TControl::RememberAnchorBase() {
  FAnchorBase.Bounds = {FLeft, FTop, FWidth, FHeight};
  FAnchorBase.ParentWidth = FParent ? FParent->ClientWidth() : 0;
  FAnchorBase.ParentHeight = FParent ? FParent->ClientHeight() : 0;
}

TControl::TPlacement TControl::AnchoredBounds(int ParentWidth, int ParentHeight) const {
  const TAnchorBase& B = FAnchorBase;
  int L, T, W, H;
  AnchorAxis(FAnchors.Contains(akLeft), FAnchors.Contains(akRight), B.Bounds.Left, B.Bounds.Width, B.ParentWidth,
             ParentWidth, L, W);
  AnchorAxis(FAnchors.Contains(akTop), FAnchors.Contains(akBottom), B.Bounds.Top, B.Bounds.Height, B.ParentHeight,
             ParentHeight, T, H);
  return {L, T, W, H};
}

// ---------------------------------------------------------------------------
// The parent's side

void TWinControl::DisableAlign() { ++FAlignDisabled; }

// While alignment was held, children may have been placed against a client
// size that has changed since: what they hold now is taken as designed.
void TWinControl::EnableAlign() {
  if (FAlignDisabled == 0 || --FAlignDisabled > 0) return;
  for (TControl* Child : FControls) Child->RememberAnchorBase();
  Realign();
}

void TWinControl::Realign() { AlignControls(nullptr); }

// Moved is the child whose own bounds change asked for the pass: it goes
// first among the children as near to its edge as itself, so that a control
// moved to an edge takes that place. Placing a child can run its handlers,
// which may ask for another pass (a child resizing a sibling) or free
// children: each pass looks the children up afresh, and a few passes settle
// any sensible chain.
void TWinControl::AlignControls(const TControl* Moved) {
  if (FAlignDisabled > 0 || Destroying()) return;
  if (FAligning) {
    FRealignPending = true;
    return;
  }
  TScopedChange<bool> Aligning(FAligning, true);
  constexpr int MaxPasses = 4;
  for (int Pass = 0; Pass < MaxPasses; ++Pass) {
    FRealignPending = false;
    for (std::size_t I = 0; I < FControls.size(); ++I) {
      TControl* Child = FControls[I];
      if (Child->IsAligned() || Child->FAlign == alCustom || Child->FAnchors == TAnchors{akLeft, akTop}) continue;
      PlaceChild(Child, Child->AnchoredBounds(ClientWidth(), ClientHeight()));
    }
    TRect Remaining = ClientRect();
    for (TAlign Kind : AlignOrder) {
      std::vector<TControl*> OfKind;
      for (TControl* Child : FControls)
        if (Child->FAlign == Kind && Child->Visible()) OfKind.push_back(Child);
      std::stable_sort(OfKind.begin(), OfKind.end(), [Kind, Moved](const TControl* A, const TControl* B) {
        const std::int64_t DA = EdgeDistance(A, Kind), DB = EdgeDistance(B, Kind);
        return DA < DB || (DA == DB && A == Moved && B != Moved);
      });
      for (TControl* Child : OfKind)
        if (std::find(FControls.begin(), FControls.end(), Child) != FControls.end()) AlignChild(Child, Remaining);
    }
    if (!FRealignPending) break;
  }
}

// Stacks Child along its edge of Remaining, which shrinks by what it takes.
void TWinControl::AlignChild(TControl* Child, TRect& Remaining) {
  const int W = std::max(0, Child->Width()), H = std::max(0, Child->Height());
  const int AreaW = Bounded(std::max<std::int64_t>(0, std::int64_t(Remaining.Right) - Remaining.Left));
  const int AreaH = Bounded(std::max<std::int64_t>(0, std::int64_t(Remaining.Bottom) - Remaining.Top));
  TRect& Rm = Remaining;
  TRect R;
  switch (Child->FAlign) {
    case alTop:
      R = Rect(Rm.Left, Rm.Top, Bounded(std::int64_t(Rm.Left) + AreaW), Bounded(std::int64_t(Rm.Top) + H));
      Rm.Top = R.Bottom;
      break;
    case alBottom:
      R = Rect(Rm.Left, Bounded(std::int64_t(Rm.Bottom) - H), Bounded(std::int64_t(Rm.Left) + AreaW), Rm.Bottom);
      Rm.Bottom = R.Top;
      break;
    case alLeft:
      R = Rect(Rm.Left, Rm.Top, Bounded(std::int64_t(Rm.Left) + W), Bounded(std::int64_t(Rm.Top) + AreaH));
      Rm.Left = R.Right;
      break;
    case alRight:
      R = Rect(Bounded(std::int64_t(Rm.Right) - W), Rm.Top, Rm.Right, Bounded(std::int64_t(Rm.Top) + AreaH));
      Rm.Right = R.Left;
      break;
    default:  // alClient
      R = Rect(Rm.Left, Rm.Top, Bounded(std::int64_t(Rm.Left) + AreaW), Bounded(std::int64_t(Rm.Top) + AreaH));
      break;
  }
  PlaceChild(Child, {R.Left, R.Top, Bounded(std::int64_t(R.Right) - R.Left), Bounded(std::int64_t(R.Bottom) - R.Top)});
}

void TWinControl::PlaceChild(TControl* Child, const TPlacement& P) {
  if (Child->Left() == P.Left && Child->Top() == P.Top && Child->Width() == P.Width && Child->Height() == P.Height)
    return;
  TScopedChange<bool> Placing(Child->FPlacedByParent, true);
  Child->SetBounds(P.Left, P.Top, P.Width, P.Height);
}
