#include "economy/StorePlugin.h"

#include "app/TabrelScene.h"
#include "economy/InstallSecret.h"
#include "goods/Store.h"
#include "economy/StoreScene.h"
#include "economy/VantuRiderAssets.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"

#include <algorithm>
#include <string>

namespace {

// What the launch starts the kit with: a secret, or the reason it must stay read-only.
struct Choice {
    std::string secret;
    std::string readOnly; // a few words for the kit's refusals; the line says the rest
};

void logLine(engine::LogLevel level, const std::string& text) {
    engine::Log::write(level, "main", "%s", text.c_str());
}

std::string balances(int count) {
    return std::to_string(count) + (count == 1 ? " balance" : " balances");
}

const char* const kReadOnlyTail =
    "; the economy is read-only for this launch: nothing is bought, given or taken, so the "
    "stored balances stay as they are";

// A secret that verifies none of the stored balances may not write over them.
Choice checked(goods::Store& store, const std::string& secret, const std::string& whose,
               const std::string& remedy) {
    goods::Store::SecretCheck check = store.checkSecret(secret);
    if (check.stored > 0 && check.verified == 0) {
        logLine(engine::LogLevel::ERROR, whose + " verifies none of the " + balances(check.stored) +
                                             " in " + store.getFilePath() + kReadOnlyTail + "; " +
                                             remedy);
        return {"", whose + " is not the secret of the stored balances"};
    }
    return {secret, ""};
}

// The setting and the key file hold different secrets: the one the stored balances verify wins.
Choice settle(goods::Store& store, const std::string& setting, const std::string& keyFile,
              const std::string& keyPath) {
    goods::Store::SecretCheck bySetting = store.checkSecret(setting);
    goods::Store::SecretCheck byKey = store.checkSecret(keyFile);
    const std::string disagree = std::string("the setting ") + kEconomySecretKey + " and " +
                                 keyPath + " hold different secrets";
    if (bySetting.stored == 0) {
        logLine(engine::LogLevel::WARN, disagree + "; no balance is stored yet, so the setting is "
                                                   "used and the file is left as it is");
        return {setting, ""};
    }
    if (byKey.verified == 0 && bySetting.verified == 0) {
        logLine(engine::LogLevel::ERROR,
                disagree + " and neither verifies the " + balances(bySetting.stored) + " in " +
                    store.getFilePath() + kReadOnlyTail +
                    "; put back the economy.key or the setting this install had");
        return {"", std::string(kEconomySecretKey) + " and economy.key verify no stored balance"};
    }
    const bool keyWins = byKey.verified > bySetting.verified;
    const int verified = keyWins ? byKey.verified : bySetting.verified;
    logLine(engine::LogLevel::WARN, disagree + "; " + (keyWins ? "the file" : "the setting") +
                                        " verifies " + std::to_string(verified) + " of the " +
                                        balances(bySetting.stored) + " stored, so it is used" +
                                        (keyWins ? "; unset the setting" : ""));
    return {keyWins ? keyFile : setting, ""};
}

Choice choose(goods::Store& store, const std::string& setting, const std::string& directory) {
    const std::string keyPath = directory + InstallSecret::kFileName;
    std::string keyFile;
    std::string problem;
    const InstallSecret::Found found = InstallSecret::read(directory, keyFile, problem);
    Choice choice;
    if (!setting.empty()) {
        if (found == InstallSecret::Found::SECRET && keyFile != setting) {
            choice = settle(store, setting, keyFile, keyPath);
        } else {
            // The kit itself refuses to write over balances a setting does not verify.
            if (found == InstallSecret::Found::UNUSABLE) {
                logLine(engine::LogLevel::WARN,
                        problem + "; the setting " + kEconomySecretKey + " is used");
            }
            choice = {setting, ""};
        }
    } else if (found == InstallSecret::Found::SECRET) {
        choice = checked(store, keyFile, keyPath,
                         "put back the economy.key that was beside this economy.sqlite");
    } else if (found == InstallSecret::Found::UNUSABLE) {
        logLine(engine::LogLevel::ERROR, problem + "; it is left as it is" + kReadOnlyTail);
        choice = {"", "economy.key cannot be used"};
    } else {
        goods::Store::SecretCheck stored = store.checkSecret("");
        if (stored.readable && stored.stored == 0) {
            // A fresh install: it gets its own, kept beside the balances it tags.
            choice.secret = InstallSecret::create(directory, problem);
            if (choice.secret.empty()) {
                logLine(engine::LogLevel::ERROR, "the economy is off: " + problem);
            }
        } else {
            // A new key would verify none of them, and the first coin would replace them.
            logLine(engine::LogLevel::ERROR,
                    keyPath + " is missing while " + store.getFilePath() + " holds " +
                        (stored.readable ? balances(stored.stored) : "balances") +
                        " tagged with it: no new one is made" + kReadOnlyTail +
                        "; copy economy.key from the backup or the old install into " + directory +
                        ", or set " + kEconomySecretKey + " (" +
                        engine::Config::environmentName(kEconomySecretKey) +
                        ") to its contents, and launch again");
            choice.readOnly = "economy.key is missing";
        }
    }
    std::fill(keyFile.begin(), keyFile.end(), '\0');
    return choice;
}

} // namespace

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
    std::string setting = config.get(kEconomySecretKey);
    const std::string directory = engine::FileUtils::getInstance()->getWritablePath();
    InstallSecret::removeStaleTemporaries(directory);
    goods::Store* store = goods::Store::getInstance();
    Choice choice = choose(*store, setting, directory);
    std::fill(setting.begin(), setting.end(), '\0');
    // The kit logs its own line when it refuses the catalogue.
    if (!choice.readOnly.empty()) {
        store->initializeReadOnly(VantuRiderAssets::create(), choice.readOnly);
    } else if (!choice.secret.empty()) {
        store->initialize(choice.secret, VantuRiderAssets::create(), engine::ValueMap{});
    }
    std::fill(choice.secret.begin(), choice.secret.end(), '\0');
}
