# mazewalk -- `make test` builds and tests every configuration; `make run` starts the walk.
# The configurations are the names of config/configurations.cmake; fuzz is a preset of its own.
CONFIGURATIONS := $(shell tools/gen-presets --names)
PRESETS := $(CONFIGURATIONS) fuzz
JOBS ?= $(shell nproc)
WEB_PORT ?= 8000

.PHONY: help test run picture web deps bench dist screenshots clean presets
.PHONY: $(addprefix test-,$(PRESETS))

help:
	@echo "make run [PICTURE=FILE]  builds the SDL program and starts the walk in a window"
	@echo "make picture             builds the picture converter alone (mazewalk-picture)"
	@echo "make test                builds and tests every configuration"
	@echo "make test-NAME           one configuration, NAME one of:"
	@echo "                         $(PRESETS)"
	@echo "make web                 builds the page (build/web/page/), serves it on 127.0.0.1:$(WEB_PORT)"
	@echo "make bench               the benchmarks"
	@echo "make dist                the Windows builds in one zip"
	@echo "make screenshots         makes every picture under docs/ again from the programs"
	@echo "make install             installs the programs into PREFIX=DIR (/usr/local; DESTDIR stages)"
	@echo "make deb                 the Debian package, build/mazewalk_VERSION_ARCH.deb"
	@echo "make deps                installs every package the project needs"
	@echo "make presets             regenerates CMakePresets.json from the configurations"
	@echo "make clean               removes build/"
	@echo "make help                this list"
	@echo "JOBS=N sets the build's parallel jobs (now $(JOBS))."

# Each target installs the packages of its own set first (tools/install-deps --list SET).
deps:
	@tools/install-deps all

# Every configuration is built and tested even when one before it failed, with a closing table
# of their times and results (tools/test-all). The loop is a script of its own so that
# `make -n test` only shows it.
test: deps
	@tools/test-all $(PRESETS)

# One configuration: make test-headless, make test-sdl-640, ... The end-to-end tests take their
# headless reference trees from build/, where `make test` has built them first.
$(addprefix test-,$(PRESETS)): test-%:
	@echo "=== $* ==="
	cmake --preset $* --no-warn-unused-cli -DMAZEWALK_REFERENCE_TREES=$(CURDIR)/build >/dev/null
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
# PICTURE reaches run-walk as one word, quoted for the shell (a quote in it as '\'').
run:
	@tools/install-deps run
	@JOBS=$(JOBS) tools/run-walk '$(subst ','\'',$(PICTURE))'

# The picture converter alone, in the headless tree.
picture:
	@tools/install-deps picture
	cmake --preset headless >/dev/null
	cmake --build --preset headless -j $(JOBS) --target mazewalk-picture
	@echo "make picture: build/headless/tools/picture/mazewalk-picture"

# The walk in a browser: builds the web configuration and serves the page's folder on 127.0.0.1.
web:
	@tools/install-deps web
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)
	@tools/serve-page build/web/page $(WEB_PORT)

# The native benchmarks, then render_view on the web page beside bench-view's figure.
BENCH_CPU ?= 1
bench: deps
	cmake --preset headless >/dev/null
	cmake --build --preset headless -j $(JOBS)
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS) --target bench-page
	build/headless/bench/view/bench-view --benchmark_out=build/headless/bench-view.json \
		--benchmark_out_format=json
	build/headless/bench/gif/bench-gif
	@# The runner's CPU per frame beside memsets, and the page beside native render_view:
	@# interleaved rounds on one core (BENCH_CPU).
	taskset -c $(BENCH_CPU) build/headless/bench/frame/bench-frame assets/walk.script \
	    build/headless/assets/image.mur build/headless/tools/headless/mazewalk-headless
	taskset -c $(BENCH_CPU) tools/bench-page --rounds 5 build/web/bench \
	    build/headless/bench/view/bench-view
	@# The walk's frames per second: the Windows program without pacing, under Wine, beside
	@# the headless runner on the same script.
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS) --target mazewalk default-picture
	cmake --build --preset headless -j $(JOBS) --target mazewalk-headless
	bench/win32/bench-walk build/bench/kernel/win32/mazewalk.exe \
	    build/headless/tools/headless/mazewalk-headless build/bench/assets/image.mur \
	    build/bench/wine-template
	tests/support/wine/wine-run --template build/bench/wine-template --remove

# The Windows builds in one zip: a folder per configuration with the program, the default
# picture and a text on running it.
dist:
	@tools/install-deps dist
	@JOBS=$(JOBS) tools/make-dist build/mazewalk-windows.zip

# Every picture under docs/, kept by the tests that drive the programs (tools/screenshots).
screenshots: deps
	@JOBS=$(JOBS) tools/screenshots

clean:
	rm -rf build

# --- installing and packaging (packaging/) ---------------------------------------------------
# make install PREFIX=/opt/mazewalk (default /usr/local; DESTDIR stages); make deb writes
# build/mazewalk_VERSION_ARCH.deb.
PREFIX ?= /usr/local
.PHONY: install deb
install:
	@tools/install-deps install
	@JOBS=$(JOBS) packaging/install "$(PREFIX)"
deb:
	@tools/install-deps install
	@JOBS=$(JOBS) packaging/deb
