// TapPlacement: plays a board's pieces by taps, one component per scene.
//
// A tap on a piece (TapToPlace) lifts it; a tap on the lifted piece, or anywhere that is not a
// place, puts it down again; a tap inside a place (DropPlace) while a piece is lifted sends the
// piece there: its drag handle runs a whole drag in one call (DragHandle::PlaceAt), the piece's
// pivot on the place's position and the pointer where the tap was, so the drop is judged
// exactly as a drag that ended there (right: it snaps in; wrong: it flies back). Tapping
// another piece lifts that one instead. Keys reach it through the focus navigator's taps; after
// a lift the focus goes to the first place, after a sending back to the first piece.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/reactive/subscription.h"

namespace game {

class DropPlace;
class TapToPlace;

class TapPlacement : public engine::Component {
 public:
  /// The placement of `object`'s scene, or null.
  static TapPlacement* Of(const engine::SceneObject& object);

  /// A tap on `piece`: lifts it, or puts it down when it is the one lifted.
  void Tap(TapToPlace& piece);
  /// Puts the lifted piece down where it lies; false when none was lifted.
  bool PutDown();
  /// The lifted piece, or null.
  TapToPlace* Lifted() const { return lifted_.Get(); }
  /// True while a lifted piece is being sent to a place (its drag is running).
  bool Sending() const { return sending_; }
  /// `piece` can no longer be lifted (hidden or destroyed): it is not lifted any more.
  void Forget(const TapToPlace& piece);

 protected:
  void Start() override;
  void OnDestroyed() override;

 private:
  void TapAt(engine::Vec2 screen);
  void Send(TapToPlace& piece, const DropPlace& place, engine::Vec2 tap);
  void FocusFirst(int group);

  engine::Ref<TapToPlace> lifted_;
  engine::Subscription taps_;
  long pieceTapFrame_ = -1;  // the frame whose tap landed on a piece
  bool sending_ = false;
};

}  // namespace game
