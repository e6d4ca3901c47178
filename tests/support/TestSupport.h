#pragma once
// Shared fixtures for the tests.
