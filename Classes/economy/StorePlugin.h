// Starts the economy at launch: the kit's store with the game's catalogue and the secret from
// the settings or the install's key file, and the store screen as the one the notification
// panels open.
#pragma once

// Setting holding the economy kit's secret (VANTU_ECONOMY_SECRET, or a settings file); without
// it the install's own secret is used (InstallSecret). It keys the balances' integrity tags, so
// it must stay the same from launch to launch.
inline constexpr char kEconomySecretKey[] = "economy.secret";

// Called once at launch, before the first screen. Which secret, with one line whenever it is not
// the plain case:
// - the setting, or the key file when there is no setting; when both are there and differ, the
//   one the stored balances verify (the setting while none is stored);
// - a key file is made only for an install that has no balances yet;
// - when the chosen secret verifies none of the stored balances, the key file is missing while
//   balances are stored, or it cannot be used, the kit starts read-only: balances stay as
//   stored and every purchase, give and take is refused, until a launch has their secret.
// When no key file can be made for a fresh install the kit stays off: balances read 0 and
// purchases are refused.
void initializeStorePlugin();
