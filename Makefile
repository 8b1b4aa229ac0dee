# Vantrel: `make run` and `make test` do all set-up on a fresh Debian 12 or 13 (as root).
SHELL := /bin/bash
NATIVE := build/native
WIN := build/win
WIN64 := build/win64
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release

.PHONY: all deps build native win win64 test run bench fuzz dist screenshots clean

all: build

deps:
	@bash tools/install-deps.sh

native: deps
	@cmake -S . -B $(NATIVE) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(NATIVE)

win: deps
	@cmake -S . -B $(WIN) $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
	@cmake --build $(WIN)

win64: deps
	@cmake -S . -B $(WIN64) $(CMAKE_FLAGS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake >/dev/null
	@cmake --build $(WIN64)

build: native win win64

# Builds every folder itself, so that its record (build/tested.txt) says
# which build failed.
test: deps
	@MAKE='$(MAKE)' bash tools/run-tests.sh

run: build
	@bash tools/run-app.sh

bench: build
	@bash tools/run-bench.sh

# Each fuzz target (the settings file, the font table reader) for
# FUZZ_SECONDS (600) from a fresh corpus, seeded where the target has seeds,
# and a random seed; not part of `make test`.
fuzz: native
	@bash tools/run-fuzz.sh

# dist/: a zip per flavour and their SHA256SUMS, checked by a second build.
dist: deps
	@bash tools/dist.sh

# docs/images/: pictures of the program's windows, taken under Wine.
screenshots: deps
	@bash tools/screenshots.sh

# Never through a mount, nor under a running test: tools/clean.sh refuses,
# saying why.
clean:
	@bash tools/clean.sh build dist
