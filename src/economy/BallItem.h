#pragma once

#include "economy/ItemShopRecieveMethod.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Platform {
class Texture;
}

namespace Economy {

// One ball of the collection, as authored in assets/records/balls/. The ball's object template lives
// above this layer, so the record names it (`Prefab`) and the composition checks that it exists. The
// shop picture is made from that template the first time a screen shows it (`SetImageSource`).
class BallItem {
public:
    // Pages: 0 holds the regular balls, 1 and up the planet balls.
    static constexpr std::int32_t REGULAR_PAGE = 0;

    BallItem() = default;
    BallItem(std::string assetName, std::string ballPrefab, std::string ballName, std::int32_t pageNumber,
             bool openedByDefault, ItemShopRecieveMethod recieveMethod);

    // The record's file name without its extension: the catalogue's order after the page.
    const std::string& AssetName() const { return _assetName; }
    const std::string& Prefab() const { return ballPrefab; }
    const std::string& Name() const { return ballName; }
    std::int32_t PageNumber() const { return pageNumber; }
    bool IsRegular() const { return pageNumber == REGULAR_PAGE; }
    bool OpenedByDefault() const { return openedByDefault; }
    void SetOpenedByDefault(bool on) { openedByDefault = on; }
    std::int32_t IndexOnPage() const { return indexOnPage; }
    void SetIndexOnPage(std::int32_t index) { indexOnPage = index; }
    ItemShopRecieveMethod RecieveMethod() const { return recieveMethod; }
    bool IsForFollowing() const { return recieveMethod == ItemShopRecieveMethod::SubscribeInstagram; }

    // The shop picture; null while no source is set or the source has none.
    std::shared_ptr<const Platform::Texture> Image() const { return _imageSource ? _imageSource() : nullptr; }
    void SetImageSource(std::function<std::shared_ptr<const Platform::Texture>()> source) {
        _imageSource = std::move(source);
    }
    // The icon of a closed ball given for following the studio (null when the record names none).
    const std::shared_ptr<const Platform::Texture>& SpecialSprite() const { return specialSprite; }
    void SetSpecialSprite(std::shared_ptr<const Platform::Texture> sprite) {
        specialSprite = std::move(sprite);
    }
    // The picture file named by the record, relative to the textures folder ("" for none).
    const std::string& SpecialSpriteFile() const { return _specialSpriteFile; }
    void SetSpecialSpriteFile(std::string file) { _specialSpriteFile = std::move(file); }

private:
    std::string _assetName;
    std::string ballPrefab;
    std::string ballName;
    std::function<std::shared_ptr<const Platform::Texture>()> _imageSource; // ballImage
    std::int32_t pageNumber = REGULAR_PAGE;
    bool openedByDefault = false;
    std::int32_t indexOnPage = 0;
    std::shared_ptr<const Platform::Texture> specialSprite;
    ItemShopRecieveMethod recieveMethod = ItemShopRecieveMethod::None;
    std::string _specialSpriteFile;
};

} // namespace Economy
