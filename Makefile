# Entry points for players, developers and CI. Each target installs what is missing first.
BUILD  ?= build
JOBS   ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

PREFIX ?= /usr/local

.PHONY: all deps configure build run test bench assets contact-sheet check-content screens format \
        clean install package

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/quendo-hangman

test: build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	  ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# DESTDIR (staging root) is honoured as usual: make install PREFIX=/usr DESTDIR=/tmp/stage
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A .deb in $(BUILD)/package/, its dependencies read by dpkg-shlibdeps.
package: build
	cmake --build $(BUILD) --target package

# The window figures need a display: without one the benchmarks run under Xvfb.
bench: build
	@run=""; if [ -z "$$DISPLAY" ] && command -v xvfb-run >/dev/null; then \
	  run="xvfb-run -a -s '-screen 0 1920x1080x24'"; fi; \
	for b in $(BUILD)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  SDL_AUDIODRIVER=dummy eval $$run "$$b" || exit 1; \
	done

check-content: build
	tools/check-content

# Every screen in every state and language: out/screens/LANG/NAME.png and LANG.png sheets.
screens: build
	BUILD=$(BUILD) tools/screens

# Rebuilds data/graphic and data/audio from the sources in art/.
assets:
	@WITH_ASSET_TOOLS=1 scripts/install-deps
	art/render-graphics
	art/render-audio

contact-sheet:
	@WITH_ASSET_TOOLS=1 scripts/install-deps
	art/contact-sheet

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD)
