# A bubble rising when the character speaks up: a soft upward blip.
tone a.wav 0.14 400-1500 sine 0.1
shape bubble.wav a.wav lowpass 3500 pad 0 0.3 reverb 25 50 50
finish bubble.wav
