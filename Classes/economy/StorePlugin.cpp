#include "economy/StorePlugin.h"

#include "app/TabrelScene.h"
#include "economy/InstallSecret.h"
#include "economy/Store.h"
#include "economy/StoreScene.h"
#include "economy/VantuRiderAssets.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"

#include <algorithm>
#include <string>

void initializeStorePlugin() {
    TabrelScene::storeSceneFactory = [] { return StoreScene::createScene(); };

    engine::Config& config = engine::Config::getInstance();
    // A build may supply the secret; it is never written in the sources. Registering the key
    // as secret masks it in the settings dump whatever supplies it.
#ifdef VV_ECONOMY_SECRET
    config.setDefault(kEconomySecretKey, VV_ECONOMY_SECRET, true);
#else
    config.setDefault(kEconomySecretKey, "", true);
#endif
    std::string secret = config.get(kEconomySecretKey);
    // A fresh install has none: it gets its own, kept beside the balances it tags.
    if (secret.empty())
        secret = InstallSecret::obtain(engine::FileUtils::getInstance()->getWritablePath());
    if (secret.empty())
        return; // InstallSecret said why
    // The kit logs its own line when it refuses the catalogue.
    economy::Store::getInstance()->initialize(secret, VantuRiderAssets::create(),
                                              engine::ValueMap{});
    std::fill(secret.begin(), secret.end(), '\0');
}
