# Helpers that start a server and talk to it; used by the tests and the benchmark.
list(APPEND KORVANE_SERVER_TESTKIT_SOURCES
    testing/ApiClient.cpp
    testing/ServerProcess.cpp
    testing/TestCertificate.cpp
)
