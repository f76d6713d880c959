#include "ads/AdsDataHelper.hpp"

bw::Ref<AdsDataHelper> AdsDataHelper::instance;

BW_REFLECT(AdsDataHelper) { r.Field<&AdsDataHelper::showCBanner>("showCBanner"); }
