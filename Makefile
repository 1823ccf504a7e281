# Thin wrapper over CMake: `make run` plays the demo, `make test` runs every test,
# `make fuzz` fuzzes every reader of outside bytes.
JOBS ?= $(shell nproc)
# Seconds of fuzzing per target, and the targets (default: all).
FUZZ_TIME ?= 180
FUZZ_TARGETS ?=
RELEASE_DIR := build/release
TEST_DIR := build/test

.PHONY: run test fuzz setup build-release build-test clean

setup:
	@bash scripts/setup

build-release: setup
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSR_BUILD_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build-release
	$(RELEASE_DIR)/Shell/saucepan $(ARGS)

build-test: setup
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSR_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

# The fuzz targets are built with clang and run over their seeds and kept
# inputs only, so they keep building and old faults stay mended.
test: build-test
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)
	scripts/fuzz --check --jobs $(JOBS)

fuzz: setup
	scripts/fuzz --time $(FUZZ_TIME) --jobs $(JOBS) $(FUZZ_TARGETS)

clean:
	rm -rf build
