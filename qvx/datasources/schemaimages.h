#pragma once
// The schema browser's image strip: 34 images of 18 x 18 pixels, drawn by the program itself, with
// pure red as the transparent colour. The index of each image is fixed (SchemaImage).

#include <wx/bitmap.h>

namespace SchemaImage
{
enum : int
{
    ROOT = 0,
    DRIVER_FOLDER = 1,
    DRIVER = 2,
    USER_FOLDER = 3,
    USER_DSN = 4, // + 1 connected
    FILE_FOLDER = 6,
    FILE_DSN = 7, // + 1 connected
    SYSTEM_FOLDER = 9,
    SYSTEM_DSN = 10, // + 1 connected
    PROCEDURES = 12,
    PROCEDURE = 13,
    PARAMETER_OTHER = 14,
    PARAMETER_INPUT = 15,        // + 1 with default value
    PARAMETER_INPUT_OUTPUT = 17, // + 1 with default value
    PARAMETER_RESULT = 19,       // also output without default value
    PARAMETER_OUTPUT_DEFAULT = 20,
    TABLE_TYPE = 21,
    TABLE = 22,
    COLUMNS = 23,
    COLUMN = 24,
    INDEXES = 25,
    INDEX = 26,
    INDEX_COLUMN = 27,
    PRIMARY_KEYS = 28,
    PRIMARY_KEY = 29,
    PRIMARY_KEY_COLUMN = 30,
    FOREIGN_KEYS = 31,
    FOREIGN_KEY = 32,
    FOREIGN_KEY_COLUMN = 33,
    COUNT = 34,
    SIZE = 18,
};

// The strip: COUNT images side by side, 24-bit, the transparent parts pure red.
wxBitmap DrawStrip();
} // namespace SchemaImage
