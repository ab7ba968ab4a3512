#pragma once

#include <QString>

// Passwords are kept as "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>" of the text the client
// sends at sign-in: the upper-cased password enciphered with the shared authentication key.
[[nodiscard]] QString HashPassword(const QString& encipheredPassword, int iterations = 60000);
[[nodiscard]] bool VerifyPassword(const QString& encipheredPassword, const QString& stored);

// What the client sends for a typed password (upper case, enciphered with the shared key).
[[nodiscard]] QString EncipherPassword(const QString& plainPassword);

// A new secret session token (256 random bits, base64url) and the hash the server keeps of it.
[[nodiscard]] QString NewSessionToken();
[[nodiscard]] QString TokenHash(const QString& token);
