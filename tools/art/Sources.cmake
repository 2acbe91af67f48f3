set(KORVANE_ART_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BoardPictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Canvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PngFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Shapes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/main.cpp
)
