#pragma once
// The schema benchmark's whole-program part (schema_program.cpp): prints its figures; 0 when it ran.

int MeasureWholeProgram();
