#pragma once

#include "platform/core/Event.h"
#include "platform/core/Vector3.h"
#include "playfield/IStageTutorial.h"

#include <memory>
#include <vector>

namespace Playfield::Trajectory {
class Trajectory;
}

namespace Levels {

// Whether the stage being played has guide paths, told to the screens (which show the tutorial hint), and
// the direction of the first one for the hint's animation.
class TutorialService : public Playfield::IStageTutorial {
public:
    using Trajectories = std::vector<Playfield::Trajectory::Trajectory*>;

    // A grid started playing: its guide paths become the current ones.
    void SetGrid(Playfield::GameGrid* grid) override;
    bool IsTutorAvail() const { return !Current().empty(); }
    // The normalised first segment of the first guide path, as drawn; zero without one.
    Platform::Vector3 GetDirection() const;
    const Trajectories& Current() const;

    // Called by the grid after every turn that did not end the stage; the hint needs nothing then.
    void NextTry() override {}
    void Close() {}
    void Show() {}
    void Hide() {}

    Platform::Event<const Trajectories&> OnTrajectoryShowed;
    Platform::Event<> OnTrajectoryHided;

private:
    Trajectories _trajectories;
    // The paths belong to the grid's objects; once the grid is gone they are not read.
    std::weak_ptr<const void> _gridLife;
};

} // namespace Levels
