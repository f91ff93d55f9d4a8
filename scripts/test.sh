#!/usr/bin/env bash
# Builds everything and runs every test.
source "$(dirname "$0")/setup.sh"
ctest --test-dir build --output-on-failure
