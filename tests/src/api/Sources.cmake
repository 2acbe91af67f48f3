list(APPEND KORVANE_GAME_TEST_SOURCES
    api/AcceptAllCertificatesSignedWithASpecificKeyPublicKeyTest.cpp
    api/APIManagerBehaviourTest.cpp
    api/APIManagerTest.cpp
    api/ApiCommandTest.cpp
    # The api command lives in the program's library, which this test program does not link.
    ${KORVANE_SOURCE_DIR}/app/ApiCommand.cpp
)
