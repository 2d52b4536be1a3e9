// Starts the economy at launch: the kit's store with the game's catalogue and the secret from
// the settings, and the store screen as the one the notification panels open.
#pragma once

// Setting holding the economy kit's secret (VANTU_ECONOMY_SECRET, or a settings file); without
// it the install's own secret is used (InstallSecret). It keys the balances' integrity tags, so
// it must stay the same from launch to launch.
inline constexpr char kEconomySecretKey[] = "economy.secret";

// Called once at launch, before the first screen. When no secret can be had the kit stays off
// (one error line): balances read 0 and purchases are refused.
void initializeStorePlugin();
