#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/MemoryPool.h"
#include "platform/core/Vector3.h"
#include "playfield/FallEventArgs.h"
#include "playfield/SerializedGrid.h"

#include <vector>

namespace Platform {
class Collider;
struct Collision;
class Rigidbody;
class BoxCollider;
class MeshRenderer;
} // namespace Platform

namespace Playfield {

class GameGrid;

// One domino: remembers the pose and colours it was loaded with, puts itself back on a restart, tells
// by itself whether it has fallen, and reports that through OnFall.
class Cell : public Platform::Component {
public:
    static constexpr float FALL_TOLERANCE = 1.0f;  // degrees
    static constexpr float MOVE_TOLERANCE = 0.01f; // world units
    static constexpr float MASS_AT_RESET = 2.0f;
    static constexpr float FLASH_TIME = 0.7f;
    // Seconds after the fall is confirmed during which every further movement is reported.
    static constexpr float REPORT_ALL_TIME = 0.6f;
    // Past this pitch (raw [0, 360) degrees) a lying domino keeps reporting its movements.
    static constexpr float PITCHED_OVER = 30.0f;
    // Below this height (world units) a domino has dropped off the table, as the ball's own rule has it.
    static constexpr float OFF_TABLE_HEIGHT = -5.0f;
    // The flash of a domino whose file gives no emission colour.
    static constexpr Platform::Color DEFAULT_FLASH{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

    // Pool hooks. OnSpawning puts the still inactive domino where the record has it, kinematic as Reset
    // leaves it, so that its body enters the world there: from its parking place every domino of a
    // stage being built would stand in one spot, each meeting all the others.
    void OnSpawning(const SerializedCell& data, Platform::Transform& grid);
    void OnSpawned(const SerializedCell& data, Platform::Transform& grid, Platform::MemoryPool<Cell>& pool);
    void OnDespawned();
    // Back to the pool.
    void Dispose();

    // Back to the file pose as a kinematic body; yOffset is not used.
    void Reset(float yOffset = 0.0f);
    void StartPlaying();

    void SetColor(Platform::Color color, bool forceUpdate);
    void SetEmission(Platform::Color emission);
    void UpdateColor() { SetColor(color, false); }

    Platform::Vector3 Coords() const { return coords; }
    void SetCoords(Platform::Vector3 c) { coords = c; }
    Platform::Color Color() const { return color; }
    void SetColorProperty(Platform::Color c) { SetColor(c, false); }
    Platform::Color EmissionColor() const { return emissionColor; }
    void SetEmissionColor(Platform::Color c) { emissionColor = c; }
    float Angle() const { return angle; }
    void SetAngle(float a) { angle = a; }
    bool ColorAfterFall() const { return colorAfterFall; }
    void SetColorAfterFall(bool on) { colorAfterFall = on; }
    bool IsCollidingWithOther() const { return _isCollidingWithOther; }
    bool IsPlaying() const { return _isPlaying; }
    bool IsFlashing() const { return _isFlashing; }
    int CollidingCount() const { return _collidingCount; }
    int FallCount() const { return _fallCount; }
    // True once the domino has moved in play since it was last set up: only from then on does it pick
    // up crystals and set off keys and bombs, so that nothing is taken at set-up or by a restart.
    bool IsSetMoving() const { return _setMoving; }
    // The colour and the emission the domino shows now.
    Platform::Color ShownColor() const { return _shownColor; }
    Platform::Color ShownEmission() const { return _shownEmission; }
    // Where the grid keeps this domino in its list (-1 when none); lets it mark falls without a search.
    int GridIndex() const { return _gridIndex; }
    void SetGridIndex(int index) { _gridIndex = index; }

    Platform::Rigidbody* GetRigidbody() const { return _rigidbody; }
    Platform::BoxCollider* GetCollider() const { return _collider; }
    Platform::MeshRenderer* GetRenderer() const { return _renderer; }
    void SetParts(Platform::Rigidbody* body, Platform::BoxCollider* collider,
                  Platform::MeshRenderer* renderer);

    Platform::Event<Cell*, const FallEventArgs&> OnFall;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;
    void OnCollisionExit(const Platform::Collision& collision) override;
    void OnTriggerEnter(Platform::Collider& other) override;

private:
    Platform::Vector3 coords;
    Platform::Color color = Platform::Color::White();
    Platform::Color emissionColor = Platform::Color::Clear();
    float angle = 0.0f;
    bool colorAfterFall = false;

    Platform::MeshRenderer* _renderer = nullptr;
    Platform::Rigidbody* _rigidbody = nullptr;
    Platform::BoxCollider* _collider = nullptr;
    bool _isCollidingWithOther = false;
    int _collidingCount = 0;
    float _initialAngle = 0.0f;
    float _initialYpos = 0.0f;
    float _initialXpos = 0.0f;
    int _fallCount = 0;
    float _fallStartTime = 0.0f;
    bool _isPlaying = false;
    bool _setMoving = false;
    // What the collider stands in when the domino starts to move (reserved at creation).
    std::vector<Platform::Collider*> _touching;
    Platform::MemoryPool<Cell>* _pool = nullptr;
    bool _isFlashing = false;
    Platform::Color _shownColor = Platform::Color::White();
    Platform::Color _shownEmission = Platform::Color::Black();
    int _gridIndex = -1;
    // The flash runs as the domino's own per-frame step rather than as a coroutine, so that a long
    // chain of falls allocates nothing. Reset ends it where it is, as stopping a routine would.
    struct Flash {
        bool running = false;
        float time = 0.0f;
        float elapsed = 0.0f;
        Platform::Color from, to, peak;
    } _flash;

    void ApplyToRenderer();
    // Shows a colour without making it the domino's own (the flash passes through colours).
    void ShowColor(Platform::Color shown);
    void StartFlash(float time);
    void StepFlash();
    // The domino has just been set moving: it touches what it was already standing in, which raises
    // no new trigger contact.
    void TouchStoodIn();
    void Touch(Platform::Collider& other);
};

} // namespace Playfield
