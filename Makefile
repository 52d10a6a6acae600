# mazewalk -- `make test` builds and tests every configuration; `make run` starts the walk.
# The configurations are the names of config/configurations.cmake; fuzz is a preset of its own.
CONFIGURATIONS := $(shell tools/gen-presets --names)
PRESETS := $(CONFIGURATIONS) fuzz
JOBS ?= $(shell nproc)
WEB_PORT ?= 8000

.PHONY: help test run web deps bench dist clean presets $(addprefix test-,$(PRESETS))

help:
	@echo "make run [PICTURE=FILE]  builds the SDL program and starts the walk in a window"
	@echo "make test                builds and tests every configuration"
	@echo "make test-NAME           one configuration, NAME one of:"
	@echo "                         $(PRESETS)"
	@echo "make web                 builds the web page (build/web/page/) and serves it on 127.0.0.1:$(WEB_PORT)"
	@echo "make bench               the benchmarks"
	@echo "make dist                the Windows builds in one zip"
	@echo "make deps                installs every package the project needs"
	@echo "make presets             regenerates CMakePresets.json from the configurations"
	@echo "make clean               removes build/"
	@echo "JOBS=N sets the build's parallel jobs (now $(JOBS))."

deps:
	@tools/install-deps

# Each configuration's time (configure, build and tests) is printed after it and in a closing
# table, so that the whole run's budget can be watched as configurations are added.
test: deps
	@set -e; times=""; all=$$(date +%s); \
	for p in $(PRESETS); do \
	    start=$$(date +%s); \
	    $(MAKE) --no-print-directory test-$$p; \
	    took=$$(( $$(date +%s) - start )); \
	    echo "=== $$p: $$took s"; \
	    times="$$times$$(printf '%-20s %5d s' $$p $$took)\n"; \
	done; \
	printf "make test: all configurations passed\n$$times%-20s %5d s\n" total $$(( $$(date +%s) - all ))

# One configuration: make test-headless, make test-sdl-640, ...
$(addprefix test-,$(PRESETS)): test-%:
	@echo "=== $* ==="
	cmake --preset $* >/dev/null
	cmake --build --preset $* -j $(JOBS)
	ctest --preset $* -j $(JOBS)

# Any other test-NAME names the valid ones.
test-%:
	@echo "make: there is no configuration '$*'; make test-NAME takes one of:" >&2
	@echo "  $(PRESETS)" >&2
	@exit 2

# The presets follow config/configurations.cmake; run this after changing that list.
presets:
	tools/gen-presets

# Only what the sdl build needs is installed, and only the program and its picture are built.
run:
	@tools/install-deps run
	@JOBS=$(JOBS) tools/run-walk $(PICTURE)

# The walk in a browser: builds the web configuration and serves the page's folder on 127.0.0.1.
web: deps
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)
	@tools/serve-page build/web/page $(WEB_PORT)

# The native benchmarks, then render_view on the web page beside bench-view's figure.
bench: deps
	cmake --preset headless >/dev/null
	cmake --build --preset headless -j $(JOBS)
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS) --target bench-page
	build/headless/bench/view/bench-view --benchmark_out=build/headless/bench-view.json \
		--benchmark_out_format=json
	build/headless/bench/gif/bench-gif
	tools/bench-page build/web/bench build/headless/bench-view.json
	@# The walk's frames per second: the Windows program without pacing, under Wine, beside
	@# the headless runner on the same script.
	cmake -S . -B build/win32-wing-bench -G Ninja -DMAZEWALK_CONFIG=win32-wing \
	    -DMAZEWALK_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_TOOLCHAIN_FILE=config/toolchain-mingw-i686.cmake >/dev/null
	cmake --build build/win32-wing-bench -j $(JOBS) --target mazewalk default-picture
	cmake --build --preset headless -j $(JOBS) --target mazewalk-headless
	bench/win32/bench-walk build/win32-wing-bench/kernel/win32/mazewalk.exe \
	    build/headless/tools/headless/mazewalk-headless build/win32-wing-bench/assets/image.mur \
	    build/win32-wing-bench/wine-template
	tests/support/wine/wine-run --template build/win32-wing-bench/wine-template --remove

# The Windows builds in one zip: a folder per configuration with the program, the default
# picture and a text on running it.
dist: deps
	@JOBS=$(JOBS) tools/make-dist build/mazewalk-windows.zip

clean:
	rm -rf build

# --- installing and packaging (packaging/) ---------------------------------------------------
# make install PREFIX=/opt/mazewalk (default /usr/local; DESTDIR stages); make deb writes
# build/mazewalk_VERSION_ARCH.deb.
PREFIX ?= /usr/local
.PHONY: install deb
install: deps
	@JOBS=$(JOBS) packaging/install "$(PREFIX)"
deb: deps
	@JOBS=$(JOBS) packaging/deb
