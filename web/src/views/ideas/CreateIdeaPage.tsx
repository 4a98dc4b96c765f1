export { default } from './create/CreateIdeaPage';
