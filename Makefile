# Thin wrapper over CMake: `make run` plays the demo, `make test` runs every
# test, `make fuzz` fuzzes every reader of outside bytes, `make coverage`
# measures what the end-to-end runs of the program reach.
JOBS ?= $(shell nproc)
# Seconds of fuzzing per target, and the targets (default: all).
FUZZ_TIME ?= 180
FUZZ_TARGETS ?=
# The optimised build players get; `make test` builds its tests there too.
RELEASE_DIR := build/release
# The same sources with AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_DIR := build/test

.PHONY: run test fuzz coverage screenshot references contact-sheet setup build-release build-sanitize clean

setup:
	@bash scripts/setup

build-release: setup
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target saucepan content

run: build-release
	$(RELEASE_DIR)/Shell/saucepan $(ARGS)

SANITIZE_CONFIGURE := cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSR_SANITIZE=ON
RELEASE_TEST_CONFIGURE := cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSR_BUILD_TESTS=ON

build-sanitize: setup
	$(SANITIZE_CONFIGURE)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)

# Both builds run the whole suite: the sanitizers catch what the optimised
# build lets pass, and the optimised build reuses freed memory, which shows
# stale pointers the sanitizers' quarantine hides. Each stage's wall time is
# printed at the end.
test:
	@rm -rf build/stages
	@scripts/stage setup bash scripts/setup
	@scripts/stage "sanitizer build" sh -c '$(SANITIZE_CONFIGURE) && cmake --build $(SANITIZE_DIR) -j $(JOBS)'
	@scripts/stage "sanitizer tests" ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)
	@scripts/stage "release build" sh -c '$(RELEASE_TEST_CONFIGURE) && cmake --build $(RELEASE_DIR) -j $(JOBS)'
	@scripts/stage "release tests" ctest --test-dir $(RELEASE_DIR) --output-on-failure -j $(JOBS)
	@scripts/stage --report

fuzz: setup
	scripts/fuzz --time $(FUZZ_TIME) --jobs $(JOBS) $(FUZZ_TARGETS)

# Line and function coverage of the program's end-to-end runs (build/coverage).
coverage: setup
	scripts/coverage --jobs $(JOBS)

# The demo online against the wallet and backend stand-ins (build/online):
# settings from scripts/run-online.json, or SETTINGS=FILE.
.PHONY: run-online
run-online: setup
	$(RELEASE_TEST_CONFIGURE)
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target saucepan content sr_standins
	scripts/run-online $(RELEASE_DIR) build/online $(ARGS)

# The README's picture of level one, taken by the program headless on a
# fresh save.
screenshot: build-release
	rm -rf build/screenshot-data
	$(RELEASE_DIR)/Shell/saucepan --headless --frames 615 --input docs/LevelOne.input \
	  --data-dir build/screenshot-data --screenshot docs/LevelOne.png

# The end-to-end reference screenshots, taken again after a meant change of
# the demo's look.
references: build-release
	$(RELEASE_TEST_CONFIGURE)
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target tests_endtoend
	SR_REFRESH_REFERENCES=1 $(RELEASE_DIR)/Tests/tests_endtoend --gtest_filter='ReferenceImages.*'

# Every dialog of the demo opened over the map headless, one picture per
# language: build/contact-sheet/<language>.png.
SHEET_LANGUAGES ?= en de fr ru it es id ms pt_BR lt pl ja ko zh_CN zh_TW
contact-sheet: build-release
	scripts/contact-sheet $(RELEASE_DIR) build/contact-sheet $(SHEET_LANGUAGES)

clean:
	rm -rf build
