/*
 * Gives each property name a small integer id from one process-wide table, and keeps a material's
 * colours, floats and textures in short lists searched by that id. A setter overwrites the entry
 * with its id or appends one; a getter that finds none returns a default and adds nothing. Only
 * the name table is locked; a material's own values are not.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace Platform {

namespace {
struct PropertyNames {
    std::mutex mutex;
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};
// A function-local static is built on first use, so static initialisers elsewhere can already ask
// for ids.
PropertyNames& Names() {
    static PropertyNames n;
    return n;
}
} // namespace

// A new id is the index its name takes in names, so ids count up from 0 in order of first request:
// they hold for this run and should not be saved. One lock spans lookup and insert, so two threads
// asking for a new name cannot give it two ids.
int Material::PropertyToID(std::string_view name) {
    PropertyNames& n = Names();
    std::lock_guard lock(n.mutex);
    auto it = n.ids.find(name);
    if (it != n.ids.end()) return it->second;
    const int id = static_cast<int>(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Material::PropertyName(int id) {
    PropertyNames& n = Names();
    std::lock_guard lock(n.mutex);
    static const std::string unknown;
    if (id < 0 || static_cast<size_t>(id) >= n.names.size()) return unknown;
    return n.names[static_cast<size_t>(id)];
}

int Material::ColorId() {
    static const int id = PropertyToID("_Color");
    return id;
}
int Material::EmissionColorId() {
    static const int id = PropertyToID("_EmissionColor");
    return id;
}
int Material::EmissionId() {
    static const int id = PropertyToID("_Emission");
    return id;
}
int Material::MainTexId() {
    static const int id = PropertyToID("_MainTex");
    return id;
}
int Material::SecondTexId() {
    static const int id = PropertyToID("_SecondTex");
    return id;
}
int Material::FadeId() {
    static const int id = PropertyToID("_Fade");
    return id;
}

Material::Material(ShaderKind kind, std::string name) : _name(std::move(name)), _kind(kind) {
    // Chosen only here: a later SetKind leaves the blend as it is.
    if (kind == ShaderKind::Particle || kind == ShaderKind::Line) _blend = BlendMode::Alpha;
}

// The copy has value lists of its own but points at the same Texture objects.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    m->_name = _name + " (Instance)";
    return m;
}

Color Material::GetColor(int id) const {
    for (auto& [k, v] : _colors)
        if (k == id) return v;
    return id == EmissionColorId() || id == EmissionId() ? Color::Black() : Color::White();
}

void Material::SetColor(int id, Color c) {
    for (auto& [k, v] : _colors)
        if (k == id) {
            v = c;
            return;
        }
    _colors.emplace_back(id, c);
}

bool Material::HasColor(int id) const {
    return std::any_of(_colors.begin(), _colors.end(), [id](auto& p) { return p.first == id; });
}

Color Material::Emission() const {
    // HasColor is asked first because an unset emission colour also reads as black: an
    // "_EmissionColor" set to black must still win over "_Emission".
    if (HasColor(EmissionColorId())) return GetColor(EmissionColorId());
    return GetColor(EmissionId());
}

float Material::GetFloat(int id, float fallback) const {
    for (auto& [k, v] : _floats)
        if (k == id) return v;
    return fallback;
}

void Material::SetFloat(int id, float value) {
    for (auto& [k, v] : _floats)
        if (k == id) {
            v = value;
            return;
        }
    _floats.emplace_back(id, value);
}

bool Material::HasFloat(int id) const {
    return std::any_of(_floats.begin(), _floats.end(), [id](auto& p) { return p.first == id; });
}

Material::TextureSlot* Material::FindSlot(int id) {
    for (auto& s : _textures)
        if (s.id == id) return &s;
    return nullptr;
}
const Material::TextureSlot* Material::FindSlot(int id) const {
    for (auto& s : _textures)
        if (s.id == id) return &s;
    return nullptr;
}
Material::TextureSlot& Material::Slot(int id) {
    if (TextureSlot* s = FindSlot(id)) return *s;
    // Scale starts at 1, 1 so that setting just an offset does not collapse the uv to a single
    // point. The returned reference holds only until the next push_back, so callers use it at
    // once.
    _textures.push_back({id, nullptr, {}, {1, 1}});
    return _textures.back();
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const TextureSlot* s = FindSlot(id);
    return s ? s->texture : nullptr;
}
void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    Slot(id).texture = std::move(texture);
}
Vector2 Material::GetTextureOffset(int id) const {
    const TextureSlot* s = FindSlot(id);
    return s ? s->offset : Vector2{};
}
void Material::SetTextureOffset(int id, Vector2 offset) {
    Slot(id).offset = offset;
}
Vector2 Material::GetTextureScale(int id) const {
    const TextureSlot* s = FindSlot(id);
    return s ? s->scale : Vector2{1, 1};
}
void Material::SetTextureScale(int id, Vector2 scale) {
    Slot(id).scale = scale;
}

} // namespace Platform
