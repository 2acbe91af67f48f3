list(APPEND KORVANE_GAME_SOURCES
    api/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.cpp
    api/APIManager.cpp
    api/APIManagerAccount.cpp
    api/APIManagerContent.cpp
    api/APIManagerRace.cpp
    api/APIManagerWallet.cpp
)
