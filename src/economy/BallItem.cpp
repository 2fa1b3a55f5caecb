/*
 * Takes over the record's texts and copies its plain values; the page index, pictures and sprite
 * file keep their defaults until set.
 */
#include "economy/BallItem.h"

namespace Economy {

BallItem::BallItem(std::string assetName, std::string ballPrefab_, std::string ballName_,
                   std::int32_t pageNumber_, bool openedByDefault_, ItemShopRecieveMethod recieveMethod_)
    : _assetName(std::move(assetName)), ballPrefab(std::move(ballPrefab_)), ballName(std::move(ballName_)),
      pageNumber(pageNumber_), openedByDefault(openedByDefault_), recieveMethod(recieveMethod_) {}

} // namespace Economy
