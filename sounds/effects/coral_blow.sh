# A coral tube blowing bubbles: a soft, hollow hoot with a bubbly wobble.
tone a.wav 0.6 330-300 sine 0.3
shape b.wav a.wav tremolo 12 50
noise n.wav 0.5 pinknoise 0.05 0.3
shape n2.wav n.wav bandpass 600 2q
mixdown m.wav b.wav n2.wav
finish m.wav -14
