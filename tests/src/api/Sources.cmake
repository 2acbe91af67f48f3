list(APPEND KORVANE_GAME_TEST_SOURCES
    api/AcceptAllCertificatesSignedWithASpecificKeyPublicKeyTest.cpp
    api/APIManagerBehaviourTest.cpp
    api/APIManagerTest.cpp
    api/ApiCommandTest.cpp
    api/CertificatePin.cpp
    api/RecordShapeTest.cpp
    api/ServerContractAccountIntegration.cpp
    api/ServerContractFixture.cpp
    api/ServerContractMoneyIntegration.cpp
    # The api command lives in the program's library, which this test program does not link.
    ${KORVANE_SOURCE_DIR}/app/ApiCommand.cpp
)
