import pluginVue from 'eslint-plugin-vue'

// eslint-plugin-vue's recommended rules over every page and script.
export default [
  { ignores: ['dist/**', 'node_modules/**'] },
  ...pluginVue.configs['flat/recommended'],
  {
    rules: {
      // Layout, not correctness: the templates keep their compact one-line elements.
      'vue/max-attributes-per-line': 'off',
      'vue/singleline-html-element-content-newline': 'off',
      'vue/multiline-html-element-content-newline': 'off',
      'vue/html-self-closing': 'off',
      // Page modules are the files the menu rows' components name ("baseset/form/index",
      // "login", "error/404"); renaming them would break the stored menu.
      'vue/multi-word-component-names': 'off',
    },
  },
]
